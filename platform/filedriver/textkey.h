#pragma once

// How no-case keys and the locator compare text, as a person reading the language would: accented
// letters go with their base letter ("äpfel" beside "Apfel", "Čapek" among the C's), and upper and
// lower case are the same. Plain text, no collation: the file's keys stay readable by any SQLite
// tool, and the order does not change with the user's locale.

#include <QString>
#include <QStringView>

namespace TextKey {

// The text with the marks on Latin and Greek letters dropped (after canonical decomposition), the
// letters that have none spelt with their base letters ("ß" as "ss", "ø" as "o"), and case folded.
// Cyrillic letters keep their marks: "й" is a letter of its own, not "и".
QString folded(QStringView text);

// What a no-case key holds: the folded text; and when the case-folded text differs from it (it has
// accents), "\x01" and the case-folded text after it, so that "äpfel" comes right after "apfel"
// and before "apfel gmbh", while the two stay different values of the key.
QString sortKey(QStringView text);

// The text with only A-Z lowered, as SQLite's own lower() does it.
QString asciiLowered(QStringView text);

} // namespace TextKey
