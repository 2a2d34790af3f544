/*
 * Collects the text keys from the qualifier, month, other word and problem tables and looks each
 * one up in the built-in texts, so that an entry added to a table without a text fails here.
 */
#include "model/DateDefaultTexts.h"
#include "model/DateProblems.h"
#include "model/DateVocabulary.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace telvor;

// Every word and problem the date code shows has a built-in text: a missing one would show its key.
TEST(DateTexts, EveryKeyTheDateCodeUsesHasABuiltInText)
{
    const DateDefaultTexts &texts = DateDefaultTexts::instance();
    QStringList keys;
    for (const DateQualifierWord &w : dateQualifierWords())
        keys << w.displayKey.toString();
    for (const DateMonthWord &m : dateMonthWords())
        keys << m.displayKey.toString();
    for (const DateWord &w : otherDateWords())
        keys << w.key.toString();
    for (const DateProblem &p : dateProblems())
        keys << p.key.toString();
    // Guards against tables that are empty or nearly so, with which the loop would pass without
    // proving much.
    ASSERT_GT(keys.size(), 60);
    for (const QString &key : std::as_const(keys)) {
        const QString text = texts.defaultCustomText(key);
        // A text equal to its key counts as missing.
        EXPECT_FALSE(text.isEmpty() || text == key) << key.toStdString();
    }
    EXPECT_EQ(texts.defaultCustomText(QStringLiteral("~DABT")), u"about");
    EXPECT_EQ(texts.defaultCustomText(QStringLiteral("~PDAYM")), u"Day > days in month");
}
