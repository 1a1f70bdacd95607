// The end of drawing a frame layout: the drawn rectangles become the frame's own layout.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "photoloft/layout_definer.h"

class CFrameCatalog;

// Finish's steps 3 to 5: the frame's entry in the frame mask table (created when missing) is
// named with the stripped label's title and holds one window per rectangle, and its layout
// file in the user frame folder is written through the mask document code. Nothing changes
// when no rectangle was drawn: false. A file that cannot be written is not reported; the
// layout still applies. The dialog then relabels and reselects the frame and shows
// ShowDefinedLayoutMessage.
bool ApplyDefinedLayout(CFrameCatalog& catalog, std::wstring_view frameLabel,
                        const std::vector<FrameUnitsRect>& rects);

// "Photo frame layout created successfully!", with the note about the photo count when only
// matching frames are listed and the count differs. Translated.
std::wstring DefinedLayoutMessage(int rectCount, bool matchingOnly, int expectedPhotos);
// That text with an OK button and the question-mark icon, titled with the application name.
void ShowDefinedLayoutMessage(HWND owner, int rectCount, bool matchingOnly, int expectedPhotos);
