# The RGB image model's record reader, with the model's sources and the
# standard reader compiled in for coverage; libpng and zlib are the system's.
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
add_executable(rgb_image_record_fuzzer
  rgb_image_record.cpp
  ${PROJECT_SOURCE_DIR}/layers/rgb_image/RGBImageModel.cpp
  ${PROJECT_SOURCE_DIR}/layers/rgb_image/RGBImagePixels.cpp
  ${PROJECT_SOURCE_DIR}/layers/rgb_image/RGBImagePng.cpp
  ${PROJECT_SOURCE_DIR}/manager/src/StandardStream.cpp
)
target_include_directories(rgb_image_record_fuzzer PRIVATE
  ${PROJECT_SOURCE_DIR}/layers/rgb_image
  ${PROJECT_SOURCE_DIR}/layers/matrix
  ${PROJECT_SOURCE_DIR}/layers/framework
  ${PROJECT_SOURCE_DIR}/manager/src
  ${PROJECT_SOURCE_DIR}/manager/include
  $<TARGET_PROPERTY:ql_platform,INTERFACE_INCLUDE_DIRECTORIES>
)
target_link_libraries(rgb_image_record_fuzzer PRIVATE ql_core PNG::PNG ZLIB::ZLIB)
target_compile_options(rgb_image_record_fuzzer PRIVATE ${FUZZ_FLAGS})
target_link_options(rgb_image_record_fuzzer PRIVATE ${FUZZ_FLAGS})
