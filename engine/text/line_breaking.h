// Where a line may break. Latin text breaks after spaces; Japanese (and
// other wide) text between any two characters, with simple kinsoku: never
// before a closing mark (。、」！？ー and small kana), never after an opening
// one (「（).
#pragma once

namespace pel {

bool IsWideCharacter(char32_t c);
bool IsNoBreakBefore(char32_t c);
bool IsNoBreakAfter(char32_t c);
// A break between two neighbours, the first ending the line.
bool CanBreakBetween(char32_t before, char32_t after);

}  // namespace pel
