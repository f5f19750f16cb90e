# Writes a C++ source that embeds one bitmap file into a module and registers
# it under its resource number. Run as a script:
#   cmake -DINPUT=icon.bmp -DOUTPUT=out.cpp -DRESOURCE_ID=102 -P EmbedBitmap.cmake
foreach(variable INPUT OUTPUT RESOURCE_ID)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "EmbedBitmap.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
if(hexLength EQUAL 0)
  message(FATAL_ERROR "EmbedBitmap.cmake: ${INPUT} is empty")
endif()
# Sixteen bytes to a line keeps the generated file readable.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")

file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT} by the build; do not edit.
#include \"platform/Bitmap.h\"

namespace {

const uint8_t kBitmap[] = {
    ${bytes}
};

const platform::BitmapResource kRegistration(${RESOURCE_ID}, kBitmap, sizeof kBitmap);

}  // namespace
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
