// The game's own files in the data directory (lock, log, temporaries) are written only when they are what
// they seem: never through a link into another file.

#include "engine/core/OwnFile.h"
#include "tests/support/ParamNames.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace gb {
namespace {

// Reads the whole file byte for byte. A file that cannot be opened gives an empty text, the same
// as an empty file.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One thing found in the place of the game's own file, with the words its refusal must contain.
struct Planted {
    const char* name;
    /// Puts something at `own`, maybe pointing at `other` (a file holding "keep").
    std::function<void(const std::filesystem::path& own, const std::filesystem::path& other)> plant;
    const char* reason;  // in the refusal
};

// GoogleTest finds this function by the argument's type and prints the case by name instead of as
// raw bytes.
void PrintTo(const Planted& c, std::ostream* os) {
    *os << c.name;
}

class RefusedOwnFile : public ::testing::TestWithParam<Planted> {};

TEST_P(RefusedOwnFile, IsRefusedWithAReasonAndNothingElseIsTouched) {
    test::TempDir dir;
    const auto own = dir.path() / "gearbrawl.log";
    const auto other = dir.path() / "elsewhere" / "precious.txt";
    // The target gets a folder of its own, so the count at the end sees only what was created
    // beside it.
    std::filesystem::create_directories(other.parent_path());
    std::ofstream(other) << "keep";
    GetParam().plant(own, other);
    std::string why;
    // Truncation is asked for because it does the most harm: a link that was followed would leave
    // the target empty.
    EXPECT_EQ(openOwnFile(own, true, why), -1);
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_NE(why.find(own.string()), std::string::npos) << "the message names the file: " << why;
    EXPECT_EQ(contentOf(other), "keep");
    // Catches the dangling link in particular, where opening through it could create the missing
    // file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other.parent_path()), {}), 1)
        << "nothing was created beside the target";
}

INSTANTIATE_TEST_SUITE_P(
    Planted, RefusedOwnFile,
    ::testing::Values(
        Planted{"a link to a file",
                [](const auto& own, const auto& other) { std::filesystem::create_symlink(other, own); },
                "is a symbolic link"},
        Planted{"a dangling link",
                [](const auto& own, const auto& other) {
                    // The link's target does not exist, so the link itself has to be noticed, not
                    // the file behind it.
                    std::filesystem::create_symlink(other.parent_path() / "new.txt", own);
                },
                "is a symbolic link"},
        Planted{"a hard link",
                [](const auto& own, const auto& other) { std::filesystem::create_hard_link(other, own); },
                "has other names"},
        Planted{"a folder", [](const auto& own, const auto&) { std::filesystem::create_directory(own); },
                "Is a directory"},
        Planted{"a fifo", [](const auto& own, const auto&) { ASSERT_EQ(::mkfifo(own.c_str(), 0600), 0); },
                "is not a plain file"}),
    test::PrintedName());

TEST(OwnFile, APlainFileOrNoneIsOpenedAndEmptiedOnlyWhenAsked) {
    test::TempDir dir;
    const auto file = dir.path() / "gearbrawl.lock";
    std::string why;
    // No file exists yet, so this first call must create it.
    int fd = openOwnFile(file, false, why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(::write(fd, "1234\n", 5), 5);
    ::close(fd);

    // The second opening finds an existing plain file and must leave its five bytes alone.
    fd = openOwnFile(file, false, why);
    ASSERT_GE(fd, 0) << why;
    ::close(fd);
    EXPECT_EQ(contentOf(file), "1234\n") << "kept without truncate";
    // With truncation the old bytes must go first: writing "x" over them would otherwise leave
    // "x234" and the newline.
    fd = openOwnFile(file, true, why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(contentOf(file), "x");
}

}  // namespace
}  // namespace gb
