// The master password's verifier: what matches it, and what it gives away.

#include "data/masterpasswordverifier.h"

#include <gtest/gtest.h>

namespace {

// The verifier must not hold the password in plain text, must carry the scheme prefix, and must
// fit in 128 characters. Matching ignores trailing blanks only: a leading blank, a change of case,
// a missing character or an added character all fail.
TEST(MasterPasswordVerifier, MatchesOnlyThePasswordTrailingBlanksAside)
{
    const QString verifier = MasterPasswordVerifier(QStringLiteral("Secret"));
    EXPECT_FALSE(verifier.contains(QStringLiteral("Secret"))) << verifier.toStdString();
    EXPECT_TRUE(verifier.startsWith(QStringLiteral("pbkdf2-sha256$"))) << verifier.toStdString();
    EXPECT_LE(verifier.size(), 128) << "fits the config record";
    struct Case
    {
        const char* typed;
        bool matches;
    };
    for (const Case c : {Case{"Secret", true}, Case{"Secret   ", true}, Case{"secret", false}, Case{" Secret", false},
                         Case{"Secre", false}, Case{"Secret!", false}, Case{"", false}}) {
        EXPECT_EQ(MatchesMasterPassword(QString::fromUtf8(c.typed), verifier), c.matches) << '"' << c.typed << '"';
    }
}

// A password that is empty or all blanks gives an empty verifier. Blank entries of any length
// match it, and a non-blank entry does not.
TEST(MasterPasswordVerifier, ABlankPasswordHasABlankVerifierThatOnlyABlankEntryMatches)
{
    for (const char* blank : {"", "    "}) {
        EXPECT_TRUE(MasterPasswordVerifier(QString::fromUtf8(blank)).isEmpty());
    }
    EXPECT_TRUE(MatchesMasterPassword(QString(), QString()));
    EXPECT_TRUE(MatchesMasterPassword(QStringLiteral("   "), QStringLiteral("  ")));
    EXPECT_FALSE(MatchesMasterPassword(QStringLiteral("x"), QString()));
}

TEST(MasterPasswordVerifier, EachVerifierHasItsOwnSaltAndADamagedOneMatchesNothing)
{
    // The password starts with a blank and holds a non-ASCII letter, so both must survive the
    // hashing.
    const QString password = QStringLiteral(" p\u00e4ss 20 characters");
    const QString first = MasterPasswordVerifier(password);
    const QString second = MasterPasswordVerifier(password);
    EXPECT_NE(first, second);
    EXPECT_TRUE(MatchesMasterPassword(password, second));
    // The third '$' field is the salt. The damaged forms change the salt, drop everything after
    // it, rename the scheme, make the number field between the scheme and the salt negative, and
    // use the plain password as the verifier, and none of them may match.
    const QString salt = first.section(u'$', 2, 2);
    for (const QString& damaged :
         {QString(first).replace(salt, QStringLiteral("AAAA")), first.section(u'$', 0, 2),
          QString(first).replace(QStringLiteral("pbkdf2-sha256"), QStringLiteral("plain")),
          QString(first).replace(QStringLiteral("$600000$"), QStringLiteral("$-1$")), QStringLiteral("Secret")}) {
        EXPECT_FALSE(MatchesMasterPassword(password, damaged)) << damaged.toStdString();
    }
}

} // namespace
