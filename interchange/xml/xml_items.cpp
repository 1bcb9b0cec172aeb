/*
 * Reads the child elements of a document element into a TCustomDVData. LoadDVDataFromXML sets up a
 * TXMLItemReader over the data, the shared load context and a set of defaults, and ReadChildren
 * dispatches each child by name to a reader for its item kind. Each reader builds an item from its
 * attributes and resolves its style and paragraph references through Translate: numbers from the
 * file go through the context's maps, and names found in the style sheet are used as they are.
 * InsertItem then places the item at the running index_. When firstTime is set, the first item
 * goes through InsertFirstDVFItem and later items go straight into Items; the caller gets back
 * that first index and the count of the rest.
 */
#include "interchange/xml/xml_items.h"

#include <string>

#include "engine/base/shared_routines.h"
#include "engine/model/break_item.h"
#include "engine/model/bullet_item.h"
#include "engine/model/control_item.h"
#include "engine/model/dv_data.h"
#include "engine/model/item_registry.h"
#include "engine/model/picture_item.h"
#include "engine/style/style_sheet.h"
#include "engine/text/item_text.h"
#include "interchange/xml/xml_item_reader.h"
#include "interchange/xml/xml_tag.h"
#include "interchange/xml/xml_tree.h"
#include "interchange/xml/xml_values.h"
#include "platform/core/arith.h"
#include "platform/core/code_page.h"
#include "platform/core/control.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/picture_file.h"

namespace quillet {

namespace {

// Returns the index of the first style whose StyleName matches name, compared with AnsiSameText,
// or -1 when none matches.
template <class Infos>
int FindNamed(const Infos& infos, std::string_view name) {
  for (int i = 0; i < infos.Count(); ++i)
    if (AnsiSameText(infos[i].StyleName, name)) return i;
  return -1;
}

// Keywords that "valign" accepts, both in item attributes and in "default".
constexpr TXMLKeyword<TDVVAlign> kVAligns[] = {{"baseline", dvvaBaseline},
                                                                                     {"middle", dvvaMiddle}};

}  // namespace

// The index these return is a style sheet index, so callers mark it byName and Translate never
// runs it through a map.
int FindNamedStyleNo(const TDVStyle& dvStyle, std::string_view name) { return FindNamed(dvStyle.TextStyles(), name); }
int FindNamedParaNo(const TDVStyle& dvStyle, std::string_view name) { return FindNamed(dvStyle.ParaStyles(), name); }
int FindNamedListNo(const TDVStyle& dvStyle, std::string_view name) { return FindNamed(dvStyle.ListStyles(), name); }

// index_ starts at insertPosition and moves past each item, marker or handler addition. firstTime_
// sends only the first inserted item through InsertFirstDVFItem.
TXMLItemReader::TXMLItemReader(TCustomDVData& dvData, TXMLLoadContext& context, TDocViewXMLStyle& defaults,
                               int insertPosition, bool firstTime)
    : dvData_(dvData), context_(context), defaults_(defaults), index_(insertPosition), firstTime_(firstTime) {}

// A number from the file goes through its map; one found by name is an index
// of the style sheet already. Either way one outside fails the load.
int32_t TXMLItemReader::Translate(TStyleRef ref, TStyleRef fallback, const TDVIntegerList& map, int count) {
  // -1 means no reference was given, or a name matched no style, so the default applies. For
  // example, textstyle="Missing" gives {-1, true} and the item takes defaults_.StyleNo.
  if (ref.no == -1) ref = fallback;
  // The map translates a number from the file into an index of this style sheet. For example, file
  // style 3 becomes whatever styleMap holds at position 3.
  if (!ref.byName) return map.Get(ref.no);
  if (ref.no < 0 || ref.no >= count) ThrowListIndexError(ref.no);
  return ref.no;
}

// The fallback is the current default text style, and the range check uses the number of text
// styles.
int32_t TXMLItemReader::TranslateStyle(TStyleRef ref) const {
  return Translate(ref, {defaults_.StyleNo, defaults_.StyleNoByName}, context_.StyleMap,
                   context_.DVStyle.TextStyles().Count());
}

int32_t TXMLItemReader::TranslatePara(TStyleRef ref) const {
  return Translate(ref, {defaults_.ParaNo, defaults_.ParaNoByName}, context_.ParaMap,
                   context_.DVStyle.ParaStyles().Count());
}

// accepted is a mask of attribute groups. The return is true whenever the name belongs to an
// accepted group, even if its value is then ignored, so callers skip their own checks for that
// attribute.
bool TXMLItemReader::ReadCommon(const TXMLAttr& attr, unsigned accepted, TCustomDVItemInfo& item, TStyleRef& style,
                                TStyleRef& para) const {
  const std::string_view v = attr.Value;
  const auto is = [&](std::string_view name) { return SameName(attr.Name, name); };
  if (accepted & kTag) {
    if (is("tag")) {
      // Only one of "tag" and "tagnumber" is kept, chosen by TagsArePChars. The other is consumed
      // and dropped.
      if (context_.TagsArePChars) item.Tag.Str = attr.Value;
      return true;
    }
    if (is("tagnumber")) {
      if (!context_.TagsArePChars) ReadInt(v, item.Tag.Int);
      return true;
    }
  }
  if (accepted & kTextStyle) {
    if (is("textstyleno")) {
      // A value that is not an integer leaves style unchanged but still counts as read.
      if (StrToIntOpt(v)) style = {*StrToIntOpt(v), false};
      return true;
    }
    if (is("textstyle")) {
      style = {FindNamedStyleNo(context_.DVStyle, v), true};
      return true;
    }
  }
  if (accepted & kParaStyle) {
    if (is("parastyleno")) {
      if (StrToIntOpt(v)) para = {*StrToIntOpt(v), false};
      return true;
    }
    if (is("parastyle")) {
      para = {FindNamedParaNo(context_.DVStyle, v), true};
      return true;
    }
  }
  if (accepted & kLine) {
    // Only "0" and "1" change the item. Any other value is consumed without effect.
    if (is("br")) {
      if (v == "0") item.SetSameAsPrev(true);
      if (v == "1") item.SetSameAsPrev(false);
      return true;
    }
    if (is("newpara")) {
      if (v == "0") item.SetBR(true);
      if (v == "1") item.SetBR(false);
      return true;
    }
  }
  if (accepted & kRect) {
    // Callers set kRect only in the image, bullet, hotspot and control readers.
    auto& rect = static_cast<TDVRectItemInfo&>(item);
    if (is("valign")) {
      ReadKeyword(v, kVAligns, rect.VAlign);
      return true;
    }
    if (is("vshift")) {
      ReadInt(v, rect.VShift);
      return true;
    }
    if (is("vshiftabs")) {
      ReadFlag(v, rect.VShiftAbs);
      return true;
    }
  }
  // The attribute is not in an accepted group, so the caller reads it itself.
  return false;
}

void TXMLItemReader::InsertItem(std::string text, std::unique_ptr<TCustomDVItemInfo> item) {
  // An item at the start of the data, or after a full-width item, starts a paragraph. An item
  // continuing a paragraph takes the previous item's ParaNo.
  if (dvData_.ItemCount() == 0 || index_ == 0) {
    item->SetSameAsPrev(false);
  } else {
    const TCustomDVItemInfo* prev = dvData_.GetItem(index_ - 1);
    if (prev->GetBoolValue(dvbpFullWidth))
      item->SetSameAsPrev(false);
    else if (item->SameAsPrev())
      item->ParaNo = prev->ParaNo;
  }
  if (!context_.DVStyle.ParaStyles().IsValidIndex(item->ParaNo)) {
    // {-1, false} means the current default paragraph, which itself goes through ParaMap when it
    // was given by number.
    const int32_t fallback = TranslatePara({-1, false});
    item->ParaNo = fallback;
  }
  if (item->GetBoolValue(dvbpFullWidth)) item->ItemOptions &= static_cast<TDVItemOptions>(~dvioBR);
  // InsertFirstDVFItem takes index by reference, so index_ and firstItemIndex_ follow the position
  // it reports rather than the one requested.
  if (firstTime_) {
    int index = index_;
    dvData_.InsertFirstDVFItem(index, text, item, false);
    firstItemIndex_ = index;
    index_ = index + 1;
    firstTime_ = false;
    return;
  }
  // Inserting sees the data and text before the item enters Items. nonFirstItemsAdded_ counts only
  // items inserted this way.
  item->Inserting(&dvData_, text, false);
  dvData_.Items().Insert(index_, std::move(text), std::move(item));
  ++index_;
  ++nonFirstItemsAdded_;
}

void TXMLItemReader::ReadText(const TXMLTag& node, bool unicode) {
  std::unique_ptr<TCustomDVItemInfo> item = DocViewTextItemClass(&dvData_);
  TStyleRef style{defaults_.StyleNo, defaults_.StyleNoByName}, para{defaults_.ParaNo, defaults_.ParaNoByName};
  for (int i = 0; i < node.Attributes().Count(); ++i)
    ReadCommon(*node.Attributes().Get(i), kTag | kTextStyle | kParaStyle | kLine, *item, style, para);
  item->StyleNo = TranslateStyle(style);
  item->ParaNo = TranslatePara(para);
  std::string text;
  // For example, when the style is not a Unicode style and the text converts whole, lost turns
  // false and the text is kept in the code page. When the style is a Unicode style, lost stays
  // true and the text stays UTF-16. A non-empty source that converts to nothing is treated as lost
  // as well.
  if (!unicode && node.Root() && node.Root()->Utf8) {
    // Text read from UTF-8 goes into the style's code page where that holds
    // all of it, else it stays UTF-16, as "utext" does.
    bool lost = true;
    if (!dvData_.IsUnicodeStyle(item->StyleNo))
      text = WideCharToMultiByte(dvData_.GetStyleCodePage(item->StyleNo), node.WValue, &lost);
    unicode = lost || (text.empty() && !node.WValue.empty());
  } else if (!unicode) {
    text = node.Value;
  }
  if (unicode) {
    item->ItemOptions |= dvioUnicode;
    // The text is stored as UTF-16 units in bytes, and dvioUnicode marks the item so it is read
    // that way.
    text = DVU_UnitBytes(node.WValue);
  }
  InsertItem(std::move(text), std::move(item));
}

// hot picks both the item class and its StyleNo. Images carry no text style, so the style
// reference is read but unused. When "class" and "imgsource" both appear, the later one replaces
// the earlier picture.
void TXMLItemReader::ReadImage(const TXMLTag& node, bool hot) {
  std::unique_ptr<TDVGraphicItemInfo> item = hot ? std::make_unique<TDVHotGraphicItemInfo>(&dvData_)
                                                 : std::make_unique<TDVGraphicItemInfo>(&dvData_);
  item->StyleNo = hot ? dvsHotPicture : dvsPicture;
  item->VAlign = defaults_.VAlign;
  TStyleRef style{}, para{defaults_.ParaNo, defaults_.ParaNoByName};
  std::unique_ptr<TGraphic> picture;
  bool fromFile = false, hasData = false, transparent = false;
  TTransparentMode transparentMode = tmAuto;
  TColor transparentColor = 0;
  std::string data;
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    if (ReadCommon(attr, kTag | kParaStyle | kLine | kRect, *item, style, para)) continue;
    const std::string_view v = attr.Value;
    if (SameName(attr.Name, "class")) {
      // The host's factory; an unknown class gives no picture.
      picture = DV_CreateGraphics ? DV_CreateGraphics(std::string(v)) : nullptr;
      fromFile = false;
    } else if (SameName(attr.Name, "imgsource")) {
      picture = LoadPictureFile(FileReference(node, v));
      fromFile = true;
    } else if (SameName(attr.Name, "img")) {
      data = v;
      hasData = true;
    } else if (SameName(attr.Name, "width")) {
      ReadInt(v, item->ImageWidth);
    } else if (SameName(attr.Name, "height")) {
      ReadInt(v, item->ImageHeight);
    } else if (SameName(attr.Name, "transparent")) {
      ReadFlag(v, transparent);
    } else if (SameName(attr.Name, "transparentmode")) {
      ReadKeyword<TTransparentMode>(v, {{"auto", tmAuto}, {"fixed", tmFixed}}, transparentMode);
    } else if (SameName(attr.Name, "transparentcolor")) {
      transparentColor = ReadColor(v);
    }
  }
  item->ParaNo = TranslatePara(para);
  // The item is dropped when there is no picture, or when a "class" picture has no "img" data. For
  // example, class="TBitmap" without img inserts nothing. ParaNo is still translated first, so a
  // bad paragraph reference fails the load even then.
  if (!picture || (!hasData && !fromFile)) return;
  if (hasData) LoadGraphicData(*picture, data);
  // Transparency settings apply only to bitmaps. Other graphics ignore the three attributes.
  if (auto* bitmap = dynamic_cast<TBitmap*>(picture.get())) {
    bitmap->SetTransparent(transparent);
    bitmap->SetTransparentColor(transparentColor);
    bitmap->SetTransparentMode(transparentMode);
  }
  item->Image = std::move(picture);
  // node.Value becomes the item's text.
  InsertItem(node.Value, std::move(item));
}

void TXMLItemReader::ReadBreak(const TXMLTag& node) {
  auto item = std::make_unique<TDVBreakItemInfo>(&dvData_);
  item->LineWidth = defaults_.BreakWidth;
  item->Color = defaults_.BreakColor;
  TStyleRef style{}, para{};
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    // Breaks accept only the tag attributes. Style and paragraph attributes fall through here and
    // match nothing.
    if (ReadCommon(attr, kTag, *item, style, para)) continue;
    if (SameName(attr.Name, "width")) ReadByte(attr.Value, item->LineWidth);
    if (SameName(attr.Name, "color")) item->Color = ReadColor(attr.Value);
  }
  // A break keeps paragraph 0, an index of the style sheet.
  item->ParaNo = 0;
  InsertItem(node.Value, std::move(item));
}

void TXMLItemReader::ReadBullet(const TXMLTag& node) {
  auto item = std::make_unique<TDVBulletItemInfo>(&dvData_);
  item->VAlign = defaults_.VAlign;
  TStyleRef style{}, para{defaults_.ParaNo, defaults_.ParaNoByName};
  TCustomImageList* list = nullptr;
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    if (ReadCommon(attr, kTag | kParaStyle | kLine | kRect, *item, style, para)) continue;
    if (SameName(attr.Name, "img")) {
      const std::optional<int32_t> index = StrToIntOpt(attr.Value);
      // A non-integer "img" fails the load. Without any "img", list stays null and the bullet is
      // skipped.
      if (!index) ThrowInvalidInteger(attr.Value);
      list = context_.Bullets.Get(*index);
    }
  }
  item->ParaNo = TranslatePara(para);
  if (!list) return;
  item->ImageList = list;
  // A bullet always shows the first image of its list.
  item->ImageIndex = 0;
  InsertItem(node.Value, std::move(item));
}

void TXMLItemReader::ReadHotSpot(const TXMLTag& node) {
  auto item = std::make_unique<TDVHotspotItemInfo>(&dvData_);
  item->VAlign = defaults_.VAlign;
  TStyleRef style{}, para{defaults_.ParaNo, defaults_.ParaNoByName};
  std::unique_ptr<TBitmap> normal, hot;
  // Each image attribute builds a fresh bitmap, so a later attribute of the same kind replaces an
  // earlier one.
  const auto bitmapOf = [&](const TXMLAttr& attr, bool file) {
    auto bitmap = std::make_unique<TBitmap>();
    if (file)
      bitmap->LoadFromFile(FileReference(node, attr.Value));
    else
      LoadGraphicData(*bitmap, attr.Value);
    return bitmap;
  };
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    if (ReadCommon(attr, kTag | kParaStyle | kLine | kRect, *item, style, para)) continue;
    if (SameName(attr.Name, "img")) normal = bitmapOf(attr, false);
    if (SameName(attr.Name, "imgsource")) normal = bitmapOf(attr, true);
    if (SameName(attr.Name, "hotimg")) hot = bitmapOf(attr, false);
    if (SameName(attr.Name, "hotimgsource")) hot = bitmapOf(attr, true);
  }
  item->ParaNo = TranslatePara(para);
  // A hotspot needs a non-empty normal image, and otherwise nothing is inserted.
  if (!normal || normal->Empty()) return;
  TCustomImageList* list = context_.HotspotLists.AddBitmap(*normal);
  // The hot image joins the normal image's new list, with its top-left pixel passed as the mask
  // color.
  if (hot && !hot->Empty()) list->Add(*hot, hot->GetPixel(0, 0));
  item->ImageList = list;
  item->ImageIndex = 0;
  // For example, with only a normal image the list holds 1 entry and HotImageIndex is 0, so both
  // states show the same picture.
  item->HotImageIndex = list->Count() > 1 ? 1 : 0;
  InsertItem(node.Value, std::move(item));
}

void TXMLItemReader::ReadControl(const TXMLTag& node) {
  auto item = std::make_unique<TDVControlItemInfo>(&dvData_);
  item->VAlign = defaults_.VAlign;
  TStyleRef style{}, para{defaults_.ParaNo, defaults_.ParaNoByName};
  std::string data, className;
  bool hasData = false, hasClass = false;
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    if (ReadCommon(attr, kTag | kParaStyle | kLine | kRect, *item, style, para)) continue;
    if (SameName(attr.Name, "data")) {
      // With a handler set, "data" goes to it and hasData stays false, so a null the handler
      // returns is not retried from text.
      if (context_.OnLoadControl) {
        item->Control = context_.OnLoadControl(attr.Value);
      } else {
        data = attr.Value;
        hasData = true;
      }
    } else if (SameName(attr.Name, "class")) {
      className = attr.Value;
      hasClass = true;
    }
  }
  item->ParaNo = TranslatePara(para);
  // Without a handler, both "data" and "class" are needed. The control is created for dvData_'s
  // parent control.
  if (!item->Control && hasData && hasClass)
    item->Control = LoadControlFromText(data, className, dvData_.GetParentControl());
  // An item with no control is dropped.
  if (!item->Control) return;
  InsertItem(node.Value, std::move(item));
}

void TXMLItemReader::ReadCheck(const TXMLTag& node) {
  // A checkpoint attaches to the item before the insertion point, so one that comes before any
  // item is ignored.
  if (index_ == 0 || dvData_.ItemCount() == 0) return;
  TDVTag tag;
  bool raiseEvent = true;
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    if (SameName(attr.Name, "tag") && context_.TagsArePChars) tag.Str = attr.Value;
    if (SameName(attr.Name, "tagnumber") && !context_.TagsArePChars) ReadInt(attr.Value, tag.Int);
    if (SameName(attr.Name, "vis")) ReadFlag(attr.Value, raiseEvent);
  }
  dvData_.SetCheckpointInfo(index_ - 1, std::move(tag), node.Value, raiseEvent);
}

void TXMLItemReader::ReadMarker(const TXMLTag& node) {
  int32_t listNo = -1, level = 0, start = 0;
  // With no paragraph attribute, paragraph number 0 still goes through ParaMap. A "parastyleno"
  // that is not an integer also becomes 0.
  TStyleRef para{0, false};
  bool listByName = false, useStart = false;
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    const std::string_view v = attr.Value;
    if (SameName(attr.Name, "style")) {
      listNo = FindNamedListNo(context_.DVStyle, v);
      listByName = true;
    } else if (SameName(attr.Name, "styleno")) {
      if (StrToIntOpt(v)) {
        listNo = *StrToIntOpt(v);
        listByName = false;
      }
    } else if (SameName(attr.Name, "parastyleno")) {
      para = {StrToIntOpt(v).value_or(0), false};
    } else if (SameName(attr.Name, "parastyle")) {
      para = {FindNamedParaNo(context_.DVStyle, v), true};
    } else if (SameName(attr.Name, "level")) {
      ReadInt(v, level);
    } else if (SameName(attr.Name, "start")) {
      ReadInt(v, start);
    } else if (SameName(attr.Name, "usestart")) {
      ReadFlag(v, useStart);
    }
  }
  // Unlike text styles, an unknown list name (-1) or a missing list reference drops the marker
  // instead of falling back.
  if (listNo < 0) return;
  // Whichever of "style" and "styleno" comes last decides whether the number needs the map.
  if (!listByName) listNo = context_.ListMap.Get(listNo);
  const int32_t paraNo = TranslatePara(para);
  // index_ advances only when the marker was placed, because SetListMarkerInfo returns a negative
  // value otherwise.
  if (dvData_.SetListMarkerInfo(index_, listNo, level, start, paraNo, useStart) >= 0) ++index_;
}

// defaults_ is a reference. When LoadDVDataFromXML was given defaults, changes made here outlast
// this reader and govern the caller's later items too.
void TXMLItemReader::ReadDefault(const TXMLTag& node) {
  for (int i = 0; i < node.Attributes().Count(); ++i) {
    const TXMLAttr& attr = *node.Attributes().Get(i);
    const std::string_view v = attr.Value;
    // A name that no style bears leaves the default as it was.
    const auto byName = [&](int found, int32_t& no, bool& flag) {
      if (found < 0) return;
      no = found;
      flag = true;
    };
    if (SameName(attr.Name, "textstyleno")) {
      if (StrToIntOpt(v)) defaults_.StyleNo = *StrToIntOpt(v), defaults_.StyleNoByName = false;
    } else if (SameName(attr.Name, "parastyleno")) {
      if (StrToIntOpt(v)) defaults_.ParaNo = *StrToIntOpt(v), defaults_.ParaNoByName = false;
    } else if (SameName(attr.Name, "textstyle")) {
      byName(FindNamedStyleNo(context_.DVStyle, v), defaults_.StyleNo, defaults_.StyleNoByName);
    } else if (SameName(attr.Name, "parastyle")) {
      byName(FindNamedParaNo(context_.DVStyle, v), defaults_.ParaNo, defaults_.ParaNoByName);
    } else if (SameName(attr.Name, "valign")) {
      ReadKeyword(v, kVAligns, defaults_.VAlign);
    } else if (SameName(attr.Name, "breakwidth")) {
      ReadByte(v, defaults_.BreakWidth);
    } else if (SameName(attr.Name, "breakcolor")) {
      defaults_.BreakColor = ReadColor(v);
    }
  }
  if (defaults_.StyleNo == -2) defaults_.StyleNo = 0;
  if (defaults_.ParaNo == -2) defaults_.ParaNo = 0;
}

void TXMLItemReader::ReadChild(const TXMLTag& child) {
  const std::string_view name = child.Name;
  // A name matched by none of these, when no handler is set, is skipped along with its contents.
  if (SameName(name, "text")) ReadText(child, false);
  else if (SameName(name, "utext")) ReadText(child, true);
  else if (SameName(name, "image")) ReadImage(child, false);
  else if (SameName(name, "hotimage")) ReadImage(child, true);
  else if (SameName(name, "break")) ReadBreak(child);
  else if (SameName(name, "bullet")) ReadBullet(child);
  else if (SameName(name, "hotspot")) ReadHotSpot(child);
  else if (SameName(name, "control")) ReadControl(child);
  else if (SameName(name, "table")) ReadTable(child);
  else if (SameName(name, "check")) ReadCheck(child);
  else if (SameName(name, "marker")) ReadMarker(child);
  else if (SameName(name, "default")) ReadDefault(child);
  else if (context_.OnUnknownTag) {
    // The handler may insert any number of items, or none.
    const int before = dvData_.ItemCount();
    // The handler is given index_ as the place to insert.
    context_.OnUnknownTag(child, dvData_, index_);
    // The handler's additions are counted as if inserted at index_. For example, two new items
    // move index_ by 2.
    index_ += dvData_.ItemCount() - before;
  }
}

// "pagebreak" sets a flag that the next child's reading consumes. The item before the insertion
// point then gets SetPageBreakBefore, and consecutive page breaks count as one.
void TXMLItemReader::ReadChildren(const TXMLTag& node) {
  for (int i = 0; i < node.Children().Count(); ++i) {
    const TXMLTag& child = *node.Children().Get(i);
    if (SameName(child.Name, "pagebreak")) {
      pageBreak_ = true;
      continue;
    }
    ReadChild(child);
    // The bounds check leaves the flag without effect when nothing precedes the insertion point.
    if (pageBreak_ && index_ > 0 && index_ <= dvData_.ItemCount()) dvData_.GetItem(index_ - 1)->SetPageBreakBefore(true);
    pageBreak_ = false;
  }
}

void LoadDVDataFromXML(TCustomDVData& dvData, const TXMLTag& node, TXMLLoadContext& context,
                       TDocViewXMLStyle* defaults, int& insertPosition, bool firstTime, int& nonFirstItemsAdded) {
  // own is used only when no defaults are passed in.
  TDocViewXMLStyle own = DefaultXMLStyle;
  TXMLItemReader reader(dvData, context, defaults ? *defaults : own, insertPosition, firstTime);
  // With its own defaults, the first "default" child applies before any item is read, so it also
  // governs items that come before it in the file. ReadChildren then reads it again in its place.
  if (!defaults)
    if (const TXMLTag* first = node.Children().FindTagOfName("default")) reader.ReadDefault(*first);
  reader.ReadChildren(node);
  // insertPosition changes only when an item went in through InsertFirstDVFItem, while
  // nonFirstItemsAdded is always overwritten.
  if (reader.FirstItemIndex() >= 0) insertPosition = reader.FirstItemIndex();
  nonFirstItemsAdded = reader.NonFirstItemsAdded();
}

}  // namespace quillet
