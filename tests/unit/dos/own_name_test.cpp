// The names of the runner's own passing files: the fixed ones every run
// tries first, in order, and the fresh ones it makes once they are all
// held; a later run knows both kinds as its own to sweep.
#include "dos/own_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(OwnNameTest, FixedNamesComeFirstThenFreshOnes) {
    const struct {
        int attempt;
        const char* name;
    } fixed[] = {{0, ".KAV~BACKUP00.TMP"},
                 {9, ".KAV~BACKUP09.TMP"},
                 {10, ".KAV~BACKUP10.TMP"},
                 {kOwnSlots - 1, ".KAV~BACKUP15.TMP"}};
    for (const auto& c : fixed) {
        EXPECT_EQ(OwnTryName(c.attempt), c.name);
        EXPECT_TRUE(IsOwnTemporaryName(c.name)) << c.name;
    }
    std::set<std::string> fresh;
    for (int attempt = kOwnSlots; attempt < kOwnSlots + 20; ++attempt) {
        const std::string name = OwnTryName(attempt);
        EXPECT_EQ(name.rfind(".KAV~", 0), 0u) << name;
        EXPECT_EQ(name.find("BACKUP"), std::string::npos) << name;
        EXPECT_TRUE(IsOwnTemporaryName(name)) << name;
        fresh.insert(name);
    }
    EXPECT_EQ(fresh.size(), 20u);
}

TEST(OwnNameTest, OnlyTheRunnersOwnPatternIsOwn) {
    for (const char* name : {".KAV~ABCD1234.TMP", ".KAV~00000000.TMP", ".KAV~ZZZZZZZZ.TMP"})
        EXPECT_TRUE(IsOwnTemporaryName(name)) << name;
    for (const char* name :
         {".KAV~ABCD123.TMP", ".KAV~ABCD12345.TMP", ".KAV~abcd1234.TMP", ".KAV~ABCD-234.TMP",
          ".KAV~ABCD1234.BAK", "XKAV~ABCD1234.TMP", ".KAV~ABCD1234.tmp", "KAV~ABCD1234.TMP", ""})
        EXPECT_FALSE(IsOwnTemporaryName(name)) << name;
}
