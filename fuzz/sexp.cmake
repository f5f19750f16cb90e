# The route map format's import and export, compiled in for coverage, over
# the route map's implementation and the interpreter's core.
add_executable(sexp_import_fuzzer
  sexp_import.cpp
  ${PROJECT_SOURCE_DIR}/formats/sexp/SExpExport.cpp
  ${PROJECT_SOURCE_DIR}/formats/sexp/SExpImport.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Api.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Context.cpp
  ${PROJECT_SOURCE_DIR}/nemb/src/Reader.cpp
)
target_include_directories(sexp_import_fuzzer PRIVATE
  ${PROJECT_SOURCE_DIR}/formats/sexp
  ${PROJECT_SOURCE_DIR}/nemb/include
  ${PROJECT_SOURCE_DIR}/nemb/src
)
target_link_libraries(sexp_import_fuzzer PRIVATE ql_route_map ql_core)
target_compile_options(sexp_import_fuzzer PRIVATE ${FUZZ_FLAGS})
target_link_options(sexp_import_fuzzer PRIVATE ${FUZZ_FLAGS})
