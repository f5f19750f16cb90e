# The route map's bitmap reader and its reading of a picture plug-in's
# answers, compiled in for coverage with the bitmap decoding they share.
foreach(target bitmap picture_plugin)
  add_executable(route_map_${target}_fuzzer route_map_${target}.cpp)
  target_include_directories(route_map_${target}_fuzzer PRIVATE
    ${PROJECT_SOURCE_DIR}/layers/route_map/pictures
    ${PROJECT_SOURCE_DIR}/layers/route_map/pictures/protocol
    ${PROJECT_SOURCE_DIR}/layers/framework
    $<TARGET_PROPERTY:ql_platform,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(route_map_${target}_fuzzer PRIVATE ql_core)
  target_compile_options(route_map_${target}_fuzzer PRIVATE ${FUZZ_FLAGS})
  target_link_options(route_map_${target}_fuzzer PRIVATE ${FUZZ_FLAGS})
endforeach()
target_sources(route_map_bitmap_fuzzer PRIVATE
  ${PROJECT_SOURCE_DIR}/layers/route_map/pictures/BitmapFile.cpp
  ${PROJECT_SOURCE_DIR}/layers/route_map/pictures/DibPicture.cpp)
target_sources(route_map_picture_plugin_fuzzer PRIVATE
  ${PROJECT_SOURCE_DIR}/layers/route_map/pictures/PluginPicture.cpp
  ${PROJECT_SOURCE_DIR}/layers/route_map/pictures/DibPicture.cpp)
