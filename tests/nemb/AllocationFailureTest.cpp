// Memory running short at every allocation of a load, a read and a
// context's creation in turn: the entry points report it and the context
// stays consistent. The test program replaces the global allocation
// functions, which the library's allocations reach too.

#include <gtest/gtest.h>

#include <string>

#include "NembTestSupport.h"
#include "support/Allocation.h"

namespace nemb_test {
namespace {

constexpr int kOutOfMemory = 7;

const char kFile[] =
    "(define *areas* '(\r\n"
    "    (*area-1* . (\"North\" #(10 20 300)))\r\n"
    "  ))\r\n"
    "(define *nodes* '(\r\n"
    "    (*node-3* . (\"A\" 40 60 \"\" #f \"\" \"\" #f #f () *area-1*))\r\n"
    "  ))\r\n"
    "(define *links* '((*node-3* . *node-3*)))\r\n";

// Until enough allocations are granted the load fails with 7; every time,
// loading again with memory to spare succeeds and gives the same values, so
// no table was left half changed (a symbol interned twice, say).
TEST(NembShortMemory, LoadFailsCleanlyAtEveryAllocation)
{
    FileLoader files;
    const std::string path = files.Scratch().Write("map.nbx", kFile).string();
    bool succeeded = false;
    int failures = 0;
    for (long granted = 0; granted < 100000 && !succeeded; ++granted) {
        SCOPED_TRACE(granted);
        const auto context = MakeContext();
        int error = 0;
        {
            test_support::ShortMemory shortMemory(granted);
            NBLoad(context.get(), path.c_str());
            error = NBError(context.get());
        }
        if (error == 0) {
            succeeded = true;
        } else {
            ASSERT_EQ(error, kOutOfMemory);
            ++failures;
        }
        NBLoad(context.get(), path.c_str());
        ASSERT_EQ(NBError(context.get()), 0);
        const NBValue nodes = Global(context.get(), "*nodes*");
        const NBValue area = NBGetCar(context.get(), NBGetCar(context.get(), Global(context.get(), "*areas*")));
        NBValue field = NBGetCdr(context.get(), NBGetCar(context.get(), nodes));
        for (int step = 0; step < 10; ++step)
            field = NBGetCdr(context.get(), field);
        ASSERT_EQ(NBGetCar(context.get(), field), area);
        ASSERT_EQ(area, Read(context.get(), "*area-1*"));
        const NBValue link = NBGetCar(context.get(), Global(context.get(), "*links*"));
        ASSERT_EQ(NBGetCar(context.get(), link), NBGetCdr(context.get(), link));
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 10);
}

TEST(NembShortMemory, ReadGivesEmptyListAndCreateGivesNull)
{
    const auto context = MakeContext();
    bool succeeded = false;
    for (long granted = 0; granted < 1000 && !succeeded; ++granted) {
        NBValue value = 0;
        {
            test_support::ShortMemory shortMemory(granted);
            value = NBReadFromString(context.get(), "(\"text\" *symbol* #(1 2))");
        }
        succeeded = NBIsPair(context.get(), value);
        if (!succeeded) {
            ASSERT_EQ(value, Read(context.get(), "()"));
        }
        ASSERT_EQ(Read(context.get(), "*symbol*"), Read(context.get(), "*symbol*"));
    }
    EXPECT_TRUE(succeeded);

    NBContext created = nullptr;
    {
        test_support::ShortMemory shortMemory(0);
        created = NBCreateContext();
    }
    EXPECT_EQ(created, nullptr);
    NBDestroyContext(created);
}

}  // namespace
}  // namespace nemb_test
