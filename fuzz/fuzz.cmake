# Fuzz targets (libFuzzer): one executable fuzz_<name> per fuzz/<name>.cpp, over the platform
# code that reads what a server or a page sends (JSON readings, the strict decoder, the log
# masker, the address gate). Built only with -DVLM_FUZZ=ON and clang; `make fuzz` runs them.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VLM_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

set(VLM_FUZZ_SANITIZERS address,undefined)

# The platform pieces the targets reach (foundation, net, json), built again with the
# fuzzer's coverage instrumentation; the rest of the platform (widgets, web engine) is not
# needed and stays out.
file(GLOB VLM_FUZZ_PLATFORM_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/foundation/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/net/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/json/*.cpp)
add_library(vlm_fuzz_platform STATIC ${VLM_FUZZ_PLATFORM_SOURCES})
target_include_directories(vlm_fuzz_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(vlm_fuzz_platform
  PRIVATE ${VLM_WARNINGS}
  PUBLIC -fsanitize=fuzzer-no-link,${VLM_FUZZ_SANITIZERS} -fno-omit-frame-pointer
         -fno-sanitize-recover=undefined)
target_link_libraries(vlm_fuzz_platform PUBLIC nlohmann_json::nlohmann_json PRIVATE Qt6::Core Qt6::Network)
# The same build settings as the platform library.
get_target_property(VLM_PLATFORM_DEFINITIONS vlm_platform COMPILE_DEFINITIONS)
target_compile_definitions(vlm_fuzz_platform PRIVATE ${VLM_PLATFORM_DEFINITIONS})

add_custom_target(vlm_fuzz)
file(GLOB VLM_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*.cpp)
foreach(source ${VLM_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE ${VLM_WARNINGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,${VLM_FUZZ_SANITIZERS})
  target_link_libraries(fuzz_${name} PRIVATE vlm_fuzz_platform)
  add_dependencies(vlm_fuzz fuzz_${name})
endforeach()
