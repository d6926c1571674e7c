# Registers a GoogleTest executable with ctest as a few shards instead of one process per
# case: gtest itself splits the cases between the shards (GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), so every case still runs and a failing one is reported by name in
# the shard's output.
#
# The number of shards follows the number of cases (one shard per CASES_PER_SHARD cases,
# at least one). The cases are counted when ctest starts (like gtest_discover_tests'
# PRE_TEST mode), with the count cached beside the executable until it is rebuilt.
#
#   vlm_add_test_shards(target CASES_PER_SHARD 25 TIMEOUT 900 ENVIRONMENT "A=1;B=2")
set(VLM_SHARD_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/test_shards_at_ctest.cmake)

function(vlm_add_test_shards target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "CASES_PER_SHARD;TIMEOUT" "ENVIRONMENT")
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_shards_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(VLM_SHARD_TARGET [==[${target}]==])
set(VLM_SHARD_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set(VLM_SHARD_CASES_PER_SHARD ${arg_CASES_PER_SHARD})
set(VLM_SHARD_TIMEOUT ${arg_TIMEOUT})
set(VLM_SHARD_ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
set(VLM_SHARD_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${VLM_SHARD_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
