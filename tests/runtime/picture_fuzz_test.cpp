// Random input for the pictures: nothing may crash, and whatever a date entry accepts must be a
// real day that shows and reads back as itself.
#include "platform/runtime/daynumber.h"
#include "platform/runtime/picture.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

// The loop stops at whichever limit comes first.
constexpr int maxRounds = 200000;
constexpr qint64 maxMilliseconds = 2000;

class Typist
{
public:
    // The generator is seeded, so a failing run can be replayed with the seed from SCOPED_TRACE.
    explicit Typist(unsigned seed) : m_random(seed) {}

    // Mostly text near the shape of a date, sometimes any bytes at all.
    QString next()
    {
        static const QString alphabet = QString::fromUtf8("0123456789//// -+.<>#Bbpa\t😀é١");
        // Lengths run from 0 to 14, so empty input is tried too.
        const int length = pick(0, 14);
        // About one time in four the text is random bytes, and invalid UTF-8 reaches fromUtf8 as
        // it is.
        if (pick(0, 3) == 0) {
            QByteArray bytes;
            for (int i = 0; i < length; ++i) {
                bytes += static_cast<char>(pick(0, 255));
            }
            return QString::fromUtf8(bytes);
        }
        QString text;
        for (int i = 0; i < length; ++i) {
            text += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
        }
        return text;
    }

    // Both ends are inclusive; each call makes a new distribution over the same generator.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::mt19937 m_random;
};

TEST(PictureFuzz, RandomInputNeverCrashesOrStoresAWrongDate)
{
    // A fresh seed each run widens coverage over time.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    Typist typist(seed);
    const QString datePictures[] = {"@D2", "@D2<50B", "@D2>10"};
    const QString otherPictures[] = {"@s5", "@n3", "pPage <<<#p", "@s0"};
    QElapsedTimer clock;
    clock.start();
    int round = 0;
    for (; round < maxRounds && clock.elapsed() < maxMilliseconds; ++round) {
        const QString typed = typist.next();
        for (const QString& picture : datePictures) {
            QString error;
            const std::optional<QString> value = DeformatPicture(typed, picture, &error);
            if (!value) {
                // A rejection must always come with a message.
                ASSERT_FALSE(error.isEmpty()) << typed.toStdString();
                continue;
            }
            const LONG dayNumber = value->toInt();
            // The accepted value must be the canonical decimal text of a LONG, with no blanks,
            // sign or leading zeros.
            ASSERT_EQ(QString::number(dayNumber), *value);
            ASSERT_TRUE(dayNumber == NoDate || DateFromDayNumber(dayNumber).isValid()) << typed.toStdString();
            // Showing the value and reading it back must give the same value.
            ASSERT_EQ(DeformatPicture(FormatPicture(*value, picture), picture), value) << typed.toStdString();
        }
        for (const QString& picture : otherPictures) {
            const std::optional<QString> value = DeformatPicture(typed, picture);
            if (value) {
                FormatPicture(*value, picture);
            }
        }
        // Random pictures and values must not crash either.
        FormatPicture(typed, typist.next());
        DeformatPicture(typist.next(), typed);
    }
    RecordProperty("rounds", round);
    // Fewer than 101 rounds in the time limit fails the test.
    EXPECT_GT(round, 100);
}

} // namespace
