/*
 * Checks the helpers that cut fields and words off the front of a text, trim it and turn it to
 * upper case.
 */
#include "values/text_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kept as a string of its own: written inside a literal, "\xFF" followed by "abc" would be read as
// one longer hex escape.
const std::string kSep(1, '\xFF');

TEST(TextFields, TakeField) {
    struct Case {
        std::string text;
        std::string field;
        std::string rest;
    };
    // The first separator is dropped with the cut; later ones stay.
    const Case cases[] = {
        {"12" + kSep + "abc", "12", "abc"},
        {"abc", "abc", "abc"},
        {kSep + "x" + kSep, "", "x" + kSep},
        {"", "", ""},
        {kSep, "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TakeField(text), c.field) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(TextFields, TakeWord) {
    struct Case {
        std::string text;
        std::string word;
        std::string rest;
    };
    // The space stays in the rest, so a second call without trimming gives an empty word.
    const Case cases[] = {
        {"EDIT.EXE <FN> 7", "EDIT.EXE", " <FN> 7"},
        {" lead", "", " lead"},
        {"alone", "alone", ""},
        {"", "", ""},
        {"tab\there x", "tab\there", " x"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(TakeWord(text), c.word) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(TextFields, TrimAndUpper) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    // Tabs are not trimmed.
    EXPECT_EQ(TrimSpaces("\ta\t "), "\ta\t");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(UpperText("Save1.dat\xA7z"), "SAVE1.DAT\xA7Z");
}

}  // namespace
