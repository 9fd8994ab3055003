/*
 * Pins the digest and encoding helpers to published answers, because stored or sent values depend
 * on their exact output. Plain SHA-1 is checked first and then serves as the yardstick for the
 * salted forms, whose salts come from Settings, a global table that the tests clear themselves
 * since no fixture does it here. MD5 and Base64 work on raw bytes, so small local helpers turn
 * text into bytes and digests into hex.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/Base64.h"
#include "foundation/SHA1.h"
#include "foundation/Settings.h"
#include "foundation/Util.h"
#include "foundation/UtilSHA1.h"

namespace {

// Writes the high half of a byte first, so 0xd4 becomes "d4", the order used by the published
// digests.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* kHex = "0123456789abcdef";
    std::string s;
    for (uint8_t b : bytes) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The third input is 56 bytes long, one more than fits in a single 64-byte block along with the
// padding, so it exercises a second block.
TEST(HashTest, Sha1KnownAnswers) {
    const struct {
        std::string in;
        const char* digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
        {"\xC3\xA9", "bf15be717ac1b080b4f1c456692825891ff5073d"}, // "é" as UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SHA1::Encode(c.in), c.digest) << c.in;
        EXPECT_EQ(SHA1::HashPure(c.in), c.digest);
        EXPECT_EQ(OXUtils::UtilSHA1::Encode(c.in), c.digest);
    }
}

TEST(HashTest, SaltedDigestsUseTheirOwnSettings) {
    Settings::Clear();
    // The salts differ in both letter and length, so a class reading the other's setting would
    // give a different digest.
    const std::string salt1(41, 'k');
    const std::string salt2(42, 'q');
    Settings::SetString(SHA1::kSaltSetting, salt1);
    Settings::SetString(OXUtils::UtilSHA1::kSaltSetting, salt2);
    engine::LogCapture cap;
    // With an empty message the digest is that of the salt alone, and the next checks show that
    // the salt goes in front of the message.
    EXPECT_EQ(SHA1::Hash(""), SHA1::HashPure(salt1));
    EXPECT_EQ(SHA1::Hash("data=1"), SHA1::Encode(salt1 + "data=1"));
    EXPECT_EQ(OXUtils::UtilSHA1::Hash("data=1"), SHA1::Encode(salt2 + "data=1"));
    for (const std::string& h : {*SHA1::Hash("x"), *OXUtils::UtilSHA1::Hash("x")}) {
        // SHA-1 gives 20 bytes, hence 40 hex digits, and they must be lower case.
        ASSERT_EQ(h.size(), 40u);
        EXPECT_EQ(h.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(cap.Entries().size(), 0u);
    Settings::Clear();
}

TEST(HashTest, WithoutASaltNothingIsSigned) {
    Settings::Clear();
    // Only the other class's salt is set, so this shows that SHA1::Hash reports its own missing
    // setting instead of borrowing that one.
    Settings::SetString(OXUtils::UtilSHA1::kSaltSetting, "only-the-other-salt-is-set-here-0123456789");
    engine::LogCapture cap;
    EXPECT_FALSE(SHA1::Hash("data").has_value());
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"SHA1Salt\""), 1);
    Settings::Clear();
    EXPECT_FALSE(OXUtils::UtilSHA1::Hash("data").has_value());
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "\"UtilSHA1Salt\""), 1);
    // Salts must not leak into the log, even when signing fails.
    EXPECT_FALSE(cap.Contains("only-the-other-salt"));
}

TEST(HashTest, Md5KnownAnswersAndComparison) {
    const struct {
        std::string in;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // GetCRC returns the 16 raw bytes of an MD5 digest, despite its name. The last input is 80
        // bytes, so it spans more than one block.
        const std::vector<uint8_t> crc = Util::GetCRC(Bytes(c.in));
        EXPECT_EQ(crc.size(), 16u);
        EXPECT_EQ(Hex(crc), c.digest) << c.in;
    }
    const std::vector<uint8_t> empty1, empty2, one{1}, two{1, 2}, otherOne{2};
    // Null equals nothing, not even another null, while two empty lists are equal.
    EXPECT_FALSE(Util::CompareCRC(nullptr, nullptr));
    EXPECT_FALSE(Util::CompareCRC(&one, nullptr));
    EXPECT_TRUE(Util::CompareCRC(&empty1, &empty2));
    EXPECT_FALSE(Util::CompareCRC(&one, &two));
    EXPECT_FALSE(Util::CompareCRC(&one, &otherOne));
    EXPECT_TRUE(Util::CompareCRC(&two, &two));
}

TEST(HashTest, Base64KnownAnswersAndBadInput) {
    // Lengths 0 to 6 go twice through the padding cases. For "f", 0x66 is 01100110: the first six
    // bits are 25, 'Z', and the last two with four zero bits are 32, 'g', followed by two padding
    // signs.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        auto back = Base64::Decode(encoded);
        ASSERT_TRUE(back.has_value()) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    const std::vector<uint8_t> all = [] {
        std::vector<uint8_t> v;
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not
        // end.
        for (int i = 0; i < 256; ++i) v.push_back(static_cast<uint8_t>(i));
        return v;
    }();
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), Bytes("foobar")); // line breaks are skipped
    // Covers padding that is too short, misplaced or followed by more data, a missing pad, and
    // characters outside the standard alphabet, such as '-' from the URL variant.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "Zm8=x", "=Zm8", "Zm9", "Zm-v"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

} // namespace
