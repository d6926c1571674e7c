# Benchmarks: one executable per bench/*.cpp (Google Benchmark), with the shared helpers of
# bench/support. They are built with everything else (CI builds them) and run only by
# `make bench`, never by `make test`.
find_package(benchmark REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Network Gui Widgets WebEngineCore WebEngineWidgets
             Multimedia)

vlm_sources(BENCH_SUPPORT_SOURCES bench/support)
add_library(vlm_bench_support STATIC ${BENCH_SUPPORT_SOURCES} ${CMAKE_BINARY_DIR}/vlm_empty.cpp)
target_include_directories(vlm_bench_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(vlm_bench_support PRIVATE ${VLM_WARNINGS})
# The yardsticks are plain Qt (a bare window, a QTableView, a bare network manager), so the
# benchmarks may use Qt directly; the application code they drive still cannot.
target_link_libraries(vlm_bench_support PUBLIC vlm_app vlm_devserver benchmark::benchmark
  Qt6::Core Qt6::Network Qt6::Gui Qt6::Widgets Qt6::WebEngineCore Qt6::WebEngineWidgets)
target_compile_definitions(vlm_bench_support PUBLIC VLM_BUILD_DIR="${CMAKE_BINARY_DIR}")

file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
foreach(source ${BENCH_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  set_target_properties(bench_${name} PROPERTIES AUTOMOC ON)
  target_compile_options(bench_${name} PRIVATE ${VLM_WARNINGS})
  target_link_libraries(bench_${name} PRIVATE vlm_bench_support)
endforeach()

# The tour points the application at its demo API as the executable does.
target_link_libraries(bench_tour_bench PRIVATE vlm_start_settings)

# The scanner's yardsticks: ZXing's reader called directly, and libzbar.
pkg_check_modules(ZBAR REQUIRED IMPORTED_TARGET zbar)
target_link_libraries(bench_scanner_bench PRIVATE ZXing::ZXing PkgConfig::ZBAR)

# The start-up yardstick: a bare Qt Widgets window, linked with nothing of ours and without
# the web engine, run by bench_startup_bench beside the application.
add_executable(yardstick_bare_window ${CMAKE_CURRENT_SOURCE_DIR}/bench/yardsticks/bare_window.cpp)
target_compile_options(yardstick_bare_window PRIVATE ${VLM_WARNINGS})
target_link_libraries(yardstick_bare_window PRIVATE Qt6::Widgets)
