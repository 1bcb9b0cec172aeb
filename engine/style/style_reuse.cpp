/*
 * Reuses a matching style before appending one: each function asks the collection's FindSuchStyle,
 * which tries baseStyle first. Only on a miss does it append a copy marked not standard.
 */
#include "engine/style/style_reuse.h"

namespace quillet {

int FindOrAddTextStyle(TFontInfos& styles, int baseStyle, const TFontInfo& sample, TDVFontInfoProperties mask) {
  const int found = styles.FindSuchStyle(baseStyle, sample, mask);
  if (found >= 0) return found;
  TFontInfo& added = styles.Add();
  added.Assign(sample);
  added.Standard = false;
  // The appended style is the last item, so Count() - 1 is its index.
  return styles.Count() - 1;
}

int FindOrAddParaStyle(TParaInfos& styles, int baseStyle, const TParaInfo& sample) {
  const int found = styles.FindSuchStyle(baseStyle, sample, DVAllParaInfoProperties);
  if (found >= 0) return found;
  TParaInfo& added = styles.Add();
  added.Assign(sample);
  // Assign leaves the next style out (it may name another collection's).
  added.NextParaNo = sample.NextParaNo;
  added.Standard = false;
  return styles.Count() - 1;
}

}  // namespace quillet
