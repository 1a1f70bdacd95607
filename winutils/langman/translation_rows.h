// The rules of the translators' editor that need no window: entry keys, merging a language into
// the English list, the saved file's text, the edit field's line breaks, search and sort order.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One row of the editor: the English file's key as written, its text, and the translation; texts
// keep their escapes ("\n" stays two characters).
struct TranslationRow {
    std::wstring key;
    std::wstring english;
    std::wstring translation;
};

// The host's languages text: one entry a line, trimmed, empty lines dropped.
std::vector<std::wstring> ParseLanguageEntries(std::wstring_view languages);
// The part of an entry before its first " - ": the language's file title.
std::wstring LanguageNameOf(std::wstring_view entry);

// The number a key stands for: every "*" removed, then its leading decimal digits; 0 when it is
// no entry (also for a number too large to be one).
unsigned EntryNumber(std::wstring_view key);

struct EntryLine {
    std::wstring key;
    std::wstring text;
};
// A file line trimmed at both ends and split at its first "="; without "=" all of it is the key.
EntryLine SplitEntryLine(std::wstring_view line);
// The lines of a decoded file text (LF or CR LF ends).
std::vector<std::wstring_view> TextLines(std::wstring_view text);

// The rows of the English file's lines, in file order; lines whose key gives 0 are skipped.
std::vector<TranslationRow> EnglishRows(std::wstring_view englishText);
// Puts the target file's texts into rows sorted by ascending number. Both files are walked once
// in ascending order: a number missing in rows is ignored, and reading ends at the first line
// past the last row.
void MergeTranslations(std::vector<TranslationRow>& rows, std::wstring_view targetText);

// "ProjectName=Korvane", then key=translation for every row (those without translation too), in
// ascending number order; LF line ends.
std::wstring LanguageFileText(std::vector<TranslationRow> rows);

// The comment of a key in the comments text (which starts with an LF), as stored; empty when
// there is none.
std::wstring CommentOf(std::wstring_view comments, std::wstring_view key);

// "\n" pairs as CR LF for the edit fields, and CR LF back to "\n".
std::wstring EditTextOf(std::wstring_view stored);
std::wstring StoredTextOf(std::wstring_view edited);

// The first row from start on (wrapping to row 0) whose English text or translation contains the
// search text, both with ASCII letters lowered; none for an empty list.
std::optional<size_t> FindRow(const std::vector<TranslationRow>& rows, size_t start,
                              std::wstring_view search);

// Ascending order of a column: 0 by number, 1 and 2 by text ignoring ASCII case. Stable, so equal
// texts (untranslated rows) keep their order.
void SortRows(std::vector<TranslationRow>& rows, int column);
