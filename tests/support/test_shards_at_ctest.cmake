# Run by ctest when it reads the tests of the build folder (see test_shards.cmake): counts
# the cases of one test executable and adds its shards.
set(_vlm_environment "${VLM_SHARD_ENVIRONMENT}")

if(NOT EXISTS "${VLM_SHARD_EXECUTABLE}")
  add_test("${VLM_SHARD_TARGET}_NOT_BUILT" "${VLM_SHARD_TARGET}_NOT_BUILT")
  return()
endif()

set(_vlm_count_file "${VLM_SHARD_EXECUTABLE}.case-count")
if(NOT EXISTS "${_vlm_count_file}" OR "${VLM_SHARD_EXECUTABLE}" IS_NEWER_THAN "${_vlm_count_file}")
  foreach(_vlm_pair IN LISTS _vlm_environment)
    if(_vlm_pair MATCHES "^([^=]+)=(.*)$")
      set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  execute_process(COMMAND "${VLM_SHARD_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${VLM_SHARD_WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE _vlm_listing RESULT_VARIABLE _vlm_result
                  ERROR_QUIET TIMEOUT 120)
  set(_vlm_cases 0)
  if(_vlm_result EQUAL 0)
    string(REPLACE "\n" ";" _vlm_lines "${_vlm_listing}")
    foreach(_vlm_line IN LISTS _vlm_lines)
      if(_vlm_line MATCHES "^  [^ ]")
        math(EXPR _vlm_cases "${_vlm_cases} + 1")
      endif()
    endforeach()
    file(WRITE "${_vlm_count_file}" "${_vlm_cases}")
  endif()
else()
  file(READ "${_vlm_count_file}" _vlm_cases)
  string(STRIP "${_vlm_cases}" _vlm_cases)
endif()

# A listing that failed still runs the executable once, so the failure shows.
set(_vlm_shards 1)
if(_vlm_cases GREATER 0)
  math(EXPR _vlm_shards
       "(${_vlm_cases} + ${VLM_SHARD_CASES_PER_SHARD} - 1) / ${VLM_SHARD_CASES_PER_SHARD}")
endif()

math(EXPR _vlm_last "${_vlm_shards} - 1")
foreach(_vlm_index RANGE ${_vlm_last})
  math(EXPR _vlm_number "${_vlm_index} + 1")
  set(_vlm_name "${VLM_SHARD_TARGET}/shard-${_vlm_number}-of-${_vlm_shards}")
  add_test("${_vlm_name}" "${VLM_SHARD_EXECUTABLE}")
  set(_vlm_shard_environment ${_vlm_environment}
      "GTEST_TOTAL_SHARDS=${_vlm_shards}" "GTEST_SHARD_INDEX=${_vlm_index}")
  set_tests_properties("${_vlm_name}" PROPERTIES
    ENVIRONMENT "${_vlm_shard_environment}"
    TIMEOUT ${VLM_SHARD_TIMEOUT}
    WORKING_DIRECTORY "${VLM_SHARD_WORKING_DIRECTORY}")
endforeach()
