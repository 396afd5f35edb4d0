// Whole files read within a bound and replaced only when the new one is whole.

#include "io/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using xadrelo::io::FileError;

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(::testing::TempDir()) / ("files_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char *name) const { return (dir_ / name).string(); }
    static std::string content(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {})); }

    fs::path dir_;
};

TEST_F(Files, ReplaceWritesTheWholeFileWithTheUsualPermissions)
{
    const std::string target = path("report.csv");
    xadrelo::io::replaceFile(target, "old");
    xadrelo::io::replaceFile(target, "a,b\r\n1,2\r\n");
    EXPECT_EQ(content(target), "a,b\r\n1,2\r\n");
    EXPECT_EQ(entries(), 1u); // no temporary left beside it
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(Files, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    const std::string target = path("report.xlsx");
    xadrelo::io::replaceFile(target, "the good one");
    EXPECT_THROW(xadrelo::io::replaceFileWith(target,
                                              [](const std::string &temporary) {
                                                  std::ofstream(temporary) << "half";
                                                  throw std::runtime_error("the writer gave up");
                                              }),
                 std::runtime_error);
    EXPECT_EQ(content(target), "the good one");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, FailuresNameThePathAndTheReason)
{
    const std::string missing = path("no/such/folder/report.csv");
    try {
        xadrelo::io::replaceFile(missing, "x");
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), missing + ": arquivo ou diretório inexistente");
    }
    try {
        xadrelo::io::readWholeFile(dir_.string(), 10);
        FAIL() << "no error";
    } catch (const FileError &e) {
        EXPECT_EQ(e.message(), dir_.string() + ": é um diretório");
    }
    // A folder where the file should be: the rename fails, the folder stays.
    fs::create_directory(path("taken"));
    EXPECT_THROW(xadrelo::io::replaceFile(path("taken"), "x"), FileError);
    EXPECT_TRUE(fs::is_directory(path("taken")));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, ReadStopsOneBytePastTheLimit)
{
    xadrelo::io::replaceFile(path("big"), std::string(1000, 'x'));
    EXPECT_EQ(xadrelo::io::readWholeFile(path("big"), 10).size(), 11u);
    EXPECT_EQ(xadrelo::io::readWholeFile(path("big"), 1000).size(), 1000u);
    EXPECT_EQ(xadrelo::io::readWholeFile("/dev/zero", 100).size(), 101u);
}

} // namespace
