#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>

#include "qlpim/PlugIns.h"
#include "route_map/RouteMapTestSupport.h"

// The format as the host finds it, files of the test's own, and models.
namespace sexp_test {

using namespace route_map_test;

// The plug-ins of the build, with the format among them; a directory of
// the test's own for the files it writes, removed with it.
class FormatTest : public ::testing::Test {
protected:
    FormatTest() : plugIns(PLUGIN_DIR, nullptr)
    {
        format = plugIns ? plugIns->SearchFormatManager("WYNRouteMapToSExpFormat") : nullptr;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "sexp-" + std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-');
        directory = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(directory);
        std::filesystem::create_directories(directory);
    }
    ~FormatTest() override { std::filesystem::remove_all(directory); }

    void SetUp() override { ASSERT_NE(format, nullptr) << "the format module is missing from " << PLUGIN_DIR; }

    std::string PathOf(const std::string& name) const { return (directory / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The text the format writes for the model.
    std::string Exported(ql::IModel& model)
    {
        const std::string path = PathOf("exported.nbx");
        EXPECT_TRUE(format->Export(path.c_str(), &model, nullptr));
        return Read(path);
    }

    bool Import(ql::IModel& model, const std::string& text)
    {
        const std::string path = Write("imported.nbx", text);
        return format->Import(&model, path.c_str(), nullptr);
    }

    qlpim::PlugIns plugIns;
    ql::IFormatManager* format = nullptr;
    std::filesystem::path directory;
};

// Lines joined with CR LF, each ended by one.
inline std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Two areas; Harbour in the second, Mill in none, A in the first; links
// Harbour to A and A to Mill.
inline void MakeSmallMap(WYNRouteMapModel& model)
{
    WYNRouteMapArea* north = model.AddArea();
    north->SetName("North");
    north->SetColor(route_map::Colour{10, 20, 30, 0});
    WYNRouteMapArea* south = model.AddArea();
    south->SetName("South");
    south->SetColor(route_map::Colour{0, 128, 255, 0});
    WYNRouteMapCell* harbour = AddStationAt(model, 10, -20);
    harbour->SetName("Harbour");
    harbour->SetExtraText("quay");
    harbour->SetStopEvent("stop-1");
    harbour->SetPassEvent("pass-1");
    harbour->stopOver = true;
    WYNRouteMapCell* mill = AddStationAt(model, 0, 0);
    mill->SetName("Mill");
    mill->forcedStop = true;
    WYNRouteMapCell* a = AddStationAt(model, 40, 60);
    a->SetName("A");
    model.AddNodeToArea(harbour, south);
    model.AddNodeToArea(a, north);
    model.AddLink(harbour, a);
    model.AddLink(a, mill);
}

inline const std::string kSmallMapText = Lines({
    "(define *areas* '(",
    "    (*area-1* . (\"North\" #(10 20 30)))",
    "    (*area-2* . (\"South\" #(0 128 255)))",
    "  ))",
    "",
    "(define *nodes* '(",
    "    (*node-1* . (\"Harbour\" 10 -20 \"quay\" #f \"stop-1\" \"pass-1\" #t #f () *area-2*))",
    "    (*node-2* . (\"Mill\" 0 0 \"\" #f \"\" \"\" #f #t () #f))",
    "    (*node-3* . (\"A\" 40 60 \"\" #f \"\" \"\" #f #f () *area-1*))",
    "  ))",
    "",
    "(define *links* '(",
    "    (*node-1* . *node-3*)",
    "    (*node-3* . *node-2*)",
    "  ))",
    "",
});

}  // namespace sexp_test
