// A picture plug-in module for the loader's tests, built in several forms:
// FAKE_NAME names its one file type; FAKE_VERSION, FAKE_WITHOUT_INFO and
// FAKE_WITHOUT_PREVIEW make a module the loader must refuse; with
// FAKE_ENDLESS_TYPES it never stops naming file types. It reads nothing.
#include <algorithm>
#include <cstring>
#include <string>

#include "PicturePlugin.h"
#include "platform/ModuleDirectory.h"
#include "ql/Export.h"

#ifndef FAKE_VERSION
#define FAKE_VERSION "00IN"
#endif

namespace {

int32_t Copy(const std::string& text, char* buffer, int32_t length)
{
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(length) - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<int32_t>(copied);
}

}  // namespace

#ifndef FAKE_WITHOUT_INFO
QL_EXPORT int32_t GetPluginInfo(int32_t number, char* buffer, int32_t length)
{
    if (number == 0)
        return Copy(FAKE_VERSION, buffer, length);
#ifdef FAKE_ENDLESS_TYPES
    return Copy(number % 2 == 0 ? "*.x" : "X", buffer, length);
#else
    if (number == 2)
        return Copy("*." FAKE_NAME, buffer, length);
    if (number == 3)
        return Copy(FAKE_NAME " pictures", buffer, length);
    return 0;
#endif
}
#endif

QL_EXPORT int32_t IsSupported(const char*, const void*)
{
    return 0;
}

QL_EXPORT int32_t GetPictureInfo(const char*, int32_t, uint32_t, picture_plugin::PictureInfo*)
{
    return picture_plugin::kFailed;
}

QL_EXPORT int32_t GetPicture(const char*, int32_t, uint32_t, picture_plugin::LocalHandle*,
                             picture_plugin::LocalHandle*, picture_plugin::ProgressFunction, int32_t)
{
    return picture_plugin::kFailed;
}

#ifndef FAKE_WITHOUT_PREVIEW
QL_EXPORT int32_t GetPreview(const char*, int32_t, uint32_t, picture_plugin::LocalHandle*,
                             picture_plugin::LocalHandle*, picture_plugin::ProgressFunction, int32_t)
{
    return picture_plugin::kFailed;
}
#endif

// The module's own directory as the platform finds it from inside.
QL_EXPORT void ReaderDirectory(char* buffer, int32_t length)
{
    Copy(platform::ModuleDirectory(), buffer, length);
}
