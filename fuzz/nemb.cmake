# The interpreter's reader and loader, compiled in for coverage, fed through
# the in-memory load that NBLoad uses after reading a file.
add_executable(nemb_reader_fuzzer
  nemb_reader.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Api.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Context.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Reader.cpp
)
target_include_directories(nemb_reader_fuzzer PRIVATE
  ${PROJECT_SOURCE_DIR}/nemb/src
  ${PROJECT_SOURCE_DIR}/nemb/include
)
target_compile_options(nemb_reader_fuzzer PRIVATE ${FUZZ_FLAGS})
target_link_options(nemb_reader_fuzzer PRIVATE ${FUZZ_FLAGS})
