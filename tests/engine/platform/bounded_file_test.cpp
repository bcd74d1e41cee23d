// The bounded reader at its edges: a file of exactly the bound is read whole, one byte more is
// refused, a link to a regular file is followed, and nothing at the path is told apart from a fault.
#include "engine/platform/bounded_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Status = eng::BoundedRead::Status;

TEST(BoundedFile, ReadsARegularFileWithinItsBoundOnly) {
    std::string tmpl = (fs::temp_directory_path() / "tarvolt-bounded-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    std::ofstream(dir / "exact", std::ios::binary) << std::string(64, 'x');
    std::ofstream(dir / "over", std::ios::binary) << std::string(65, 'x');
    std::ofstream(dir / "empty", std::ios::binary);
    fs::create_symlink(dir / "exact", dir / "link");
    struct Case {
        const char* name;
        Status status;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"exact", Status::Ok, 64}, {"over", Status::TooLarge, 0}, {"empty", Status::Ok, 0},
        {"link", Status::Ok, 64},  {"absent", Status::Absent, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::BoundedRead r = eng::readBoundedFile((dir / c.name).string(), 64);
        EXPECT_EQ(r.status, c.status) << r.problem;
        EXPECT_EQ(r.bytes.size(), c.bytes);
        EXPECT_EQ(r.problem.empty(), c.status == Status::Ok);
    }
    fs::remove_all(dir);
}

}  // namespace
