#include "io/save_file.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <QIODevice>

namespace sections {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparisons use non-empty contents.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Follows symbolic links and returns the type bits along with the permissions, so callers mask
// with 0777 or use S_ISCHR. 0 means that stat failed.
mode_t Mode(const fs::path& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode;
}

// A fresh directory per test, so that any file left behind shows in Names().
class SaveFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // A directory of its own, so that tests of other users and runs on the machine never meet.
    std::string name = (fs::temp_directory_path() / "save_file_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
};

TEST_F(SaveFileTest, WritesTheBytesAndReplacesAFileKeepingItsPermissions) {
  // The length is explicit because the text holds a zero byte, where a plain C string would end.
  const std::string bytes("png\0data\xff", 9);
  EXPECT_EQ(SaveFile(In("new.png"), bytes), "");
  EXPECT_EQ(Read(In("new.png")), bytes);
  // A new file is as open(..., 0666) would make it, not private to its owner.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  // With a umask of 022, for example, this is 0644.
  EXPECT_EQ(Mode(In("new.png")) & 0777, 0666 & ~mask);

  Write(In("old.png"), "old contents, longer than the new");
  ::chmod(In("old.png").c_str(), 0640);
  EXPECT_EQ(SaveFile(In("old.png"), "new"), "");
  EXPECT_EQ(Read(In("old.png")), "new");
  EXPECT_EQ(Mode(In("old.png")) & 0777, 0640u);
  EXPECT_EQ(Names(), (std::set<std::string>{"new.png", "old.png"}));
}

// Qt would write "r\xef\xbf\xbd.png" here, the name with its stray byte replaced.
TEST_F(SaveFileTest, NameIsKeptByteForByte) {
  // Not valid UTF-8: 0xff never occurs in it, and 0xc3 needs a continuation byte, which '(' is
  // not.
  const std::string name = "r\xff\xc3(.png";
  EXPECT_EQ(SaveFile(In(name), "x"), "");
  EXPECT_EQ(Names(), std::set<std::string>{name});
  EXPECT_EQ(Read(In(name)), "x");
}

TEST_F(SaveFileTest, SymbolicLinkIsFollowed) {
  Write(In("target.png"), "old");
  fs::create_symlink("target.png", In("link.png"));
  EXPECT_EQ(SaveFile(In("link.png"), "new"), "");
  // Replacing the link itself would leave a regular file here and the old bytes in the target.
  EXPECT_TRUE(fs::is_symlink(In("link.png")));
  EXPECT_EQ(Read(In("target.png")), "new");
  EXPECT_EQ(Names(), (std::set<std::string>{"link.png", "target.png"}));
}

TEST_F(SaveFileTest, FailureLeavesTheOldFileAndNoOther) {
  Write(In("kept.png"), "old");
  EXPECT_EQ(SaveFile(In("kept.png"),
                     [](QIODevice& device) {
                       device.write("partial");
                       return false;
                     }),
            "the contents could not be made");

  // A file size limit cuts the write off part way, as a full disk would.
  struct sigaction ignore = {}, previous = {};
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error instead.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit limit, small;
  ::getrlimit(RLIMIT_FSIZE, &limit);
  small = limit;
  // Only the soft limit drops, so it can be raised again without privileges.
  small.rlim_cur = 1000;
  ::setrlimit(RLIMIT_FSIZE, &small);
  // The result is kept until the limit is restored, so that the limit cannot cut off the test's
  // own output.
  const std::string why = SaveFile(In("kept.png"), std::string(5000, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(why, "File too large");

  EXPECT_EQ(Read(In("kept.png")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"kept.png"});
}

// A process killed in the middle of a write (here by the file size limit's signal) leaves the
// old file as it was and no temporary file beside it.
TEST_F(SaveFileTest, KilledWriteLeavesNoTemporaryFile) {
  { std::ofstream(In("kept.png")) << "old"; }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    struct rlimit small;
    ::getrlimit(RLIMIT_FSIZE, &small);
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    ::signal(SIGXFSZ, SIG_DFL);
    SaveFile(In("kept.png"), std::string(5000, 'n'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Read(In("kept.png")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"kept.png"});
}

TEST_F(SaveFileTest, ReasonsOfRefusedPaths) {
  EXPECT_EQ(SaveFile(In("missing/x.png"), "x"), "No such file or directory");
  EXPECT_EQ(SaveFile(dir_.string(), "x"), "Is a directory");
  EXPECT_EQ(Names(), std::set<std::string>{});
}

// A device cannot be replaced by a file: it is written directly and stays a device.
TEST(SaveFile, DeviceIsWrittenDirectly) {
  EXPECT_EQ(SaveFile("/dev/null", "x"), "");
  // Opening /dev/full succeeds and writing to it fails, so this reason comes from the write.
  EXPECT_EQ(SaveFile("/dev/full", "x"), "No space left on device");
  EXPECT_TRUE(S_ISCHR(Mode("/dev/null")));
  EXPECT_TRUE(S_ISCHR(Mode("/dev/full")));
}

}  // namespace
}  // namespace sections
