// The join password's machine side: the file is taken only when no one but
// its owner may read or write it, the prompt never reads a pipe, and the HMAC
// is HMAC-SHA-256 (a published test vector) with a compare that sees every byte.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/join_secret.h"
#include "platform/temp_dir.h"

namespace {

// The tests name files both bare and through dir_, so the working directory has to be the
// temporary folder; chmod("pw") and dir_ / "pw" must reach the same file.
class SecretFile : public TempDirTest {};

std::string text(const platform::Secret& s) { return std::string(reinterpret_cast<const char*>(s.bytes), s.size); }

TEST_F(SecretFile, OnlyAnOwnerOnlyFileGivesItsFirstLine) {
  struct Case {
    const char* contents;
    mode_t mode;
    bool ok;
    const char* password; // or a piece of the problem
  } cases[] = {
      {"open sesame\nsecond line\n", 0600, true, "open sesame"},
      {"crlf\r\n", 0400, true, "crlf"},
      {"no line end", 0600, true, "no line end"},
      {"readable\n", 0644, false, "mode 600"},
      {"group\n", 0620, false, "mode 600"},
      {"\nempty first line", 0600, false, "empty password"},
      {"", 0600, false, "empty password"},
  };
  for (const Case& c : cases) {
    makeFile("pw", c.contents);
    // The mode is set after writing because the mode a new file gets depends on the umask. 0620 is
    // refused for its group write bit alone, though the group may not read the file.
    ASSERT_EQ(::chmod("pw", c.mode), 0);
    platform::Secret s{};
    std::string problem;
    EXPECT_EQ(platform::readSecretFile((dir_ / "pw").c_str(), s, problem), c.ok) << c.contents;
    if (c.ok) {
      EXPECT_EQ(text(s), c.password);
    } else {
      EXPECT_NE(problem.find(c.password), std::string::npos) << problem;
      // A refusal has to leave the size at 0, so a caller that overlooks the result holds no part
      // of a password.
      EXPECT_EQ(s.size, 0);
    }
  }
  // One byte over the limit, 129 in all, with no line end. The message checked below spells out
  // 128, so a change of maxSecretBytes must change that text too.
  const std::string tooLong(platform::maxSecretBytes + 1, 'x');
  makeFile("long", tooLong);
  ASSERT_EQ(::chmod("long", 0600), 0);
  platform::Secret s{};
  std::string problem;
  EXPECT_FALSE(platform::readSecretFile("long", s, problem)); // relative: among the player's files
  EXPECT_NE(problem.find("longer than 128"), std::string::npos) << problem;
}

TEST_F(SecretFile, NeitherALinkNorAFolderNorAMissingFileIsTaken) {
  makeFile("real", "pw\n");
  ASSERT_EQ(::chmod("real", 0600), 0);
  // The link leads to an owner-only file with a usable password, so only its being a link can
  // cause the refusal.
  std::filesystem::create_symlink("real", "link");
  std::filesystem::create_directory("folder");
  for (const char* name : {"link", "folder", "missing"}) {
    platform::Secret s{};
    std::string problem;
    EXPECT_FALSE(platform::readSecretFile((dir_ / name).c_str(), s, problem)) << name;
    EXPECT_NE(problem.find(name), std::string::npos) << problem;
  }
}

TEST(JoinSecret, PromptRefusesWhatIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // A whole password line waits in the pipe: a prompt that read standard input regardless would
  // succeed and fail the test.
  ASSERT_EQ(::write(fds[1], "pw\n", 3), 3);
  // The real standard input is put back before the first EXPECT after the prompt, so the tests
  // that follow in this process find it unchanged.
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(fds[0], STDIN_FILENO);
  platform::Secret s{};
  std::string problem;
  const bool ok = platform::promptSecret("Password: ", s, problem);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_FALSE(ok);
  EXPECT_NE(problem.find("netpasswordfile"), std::string::npos) << problem;
}

TEST(JoinSecret, HmacIsSha256AndTheCompareSeesEveryByte) {
  // RFC 4231 test case 2: key "Jefe", data "what do ya want for nothing?", given in two parts.
  platform::Secret key{};
  key.size = 4;
  std::memcpy(key.bytes, "Jefe", 4);
  const char* a = "what do ya want ";
  const char* b = "for nothing?";
  const std::uint8_t* parts[] = {reinterpret_cast<const std::uint8_t*>(a), reinterpret_cast<const std::uint8_t*>(b)};
  // The parts are 16 and 12 bytes, without their terminators. Together they are the vector's 28
  // bytes, so the split must leave no trace in the result.
  const std::size_t sizes[] = {std::strlen(a), std::strlen(b)};
  std::uint8_t mac[platform::hmacBytes];
  ASSERT_TRUE(platform::hmacOverParts(key, parts, sizes, 2, mac));
  const std::uint8_t expected[platform::hmacBytes] = {
      0x5b, 0xdc, 0xc1, 0x46, 0xbf, 0x60, 0x75, 0x4e, 0x6a, 0x04, 0x24, 0x26, 0x08, 0x95, 0x75, 0xc7,
      0x5a, 0x00, 0x3f, 0x08, 0x9d, 0x27, 0x39, 0x83, 0x9d, 0xec, 0x58, 0xb9, 0x64, 0xec, 0x38, 0x43};
  EXPECT_TRUE(platform::sameBytesConstantTime(mac, expected, sizeof mac));
  // One flipped bit in the first, a middle or the last byte must each be noticed; a compare that
  // stopped short would pass the last one.
  for (std::size_t i : {std::size_t(0), std::size_t(17), sizeof mac - 1}) {
    std::uint8_t other[platform::hmacBytes];
    std::memcpy(other, expected, sizeof other);
    other[i] ^= 1;
    EXPECT_FALSE(platform::sameBytesConstantTime(mac, other, sizeof mac)) << i;
  }
  std::uint8_t first[16], second[16];
  ASSERT_TRUE(platform::randomBytes(first, sizeof first));
  ASSERT_TRUE(platform::randomBytes(second, sizeof second));
  EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
}

} // namespace
