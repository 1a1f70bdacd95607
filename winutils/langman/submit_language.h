// Sending the selected language's saved file to the maker's site.
#pragma once
#include <string>

class CTranslateDlg;

// Saves silently first, asks for name, e-mail and comment, posts the file and tells the user
// what the site answered.
void SubmitLanguageFile(CTranslateDlg& manager);

// The form text of a submission: "name=...&email=...&comments=..." with escaped values.
std::wstring SubmissionForm(const std::wstring& name, const std::wstring& email,
                            const std::wstring& comments);
