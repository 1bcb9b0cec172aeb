/*
 * Builds the Chinese sentences shown when a document fails to load or save. The reason functions
 * turn an errno value, a stored-document fault, a caught exception or an RTF reader code into a
 * clause. LoadFailedMessage and SaveFailedMessage wrap that clause between the string table's
 * error title, the subject and a closing remark. DocumentFaultText and ReadFailureText fall back
 * to SystemErrorText when a system number is known.
 */
#include "commands/actions/file_messages.h"

#include <cerrno>

#include "commands/resource_strings.h"
#include "engine/stream/compressed_form.h"

namespace quillet {

std::string QuotedFileName(const std::string& fileName) { return "“" + fileName + "”"; }

// Only some clauses carry the read or write verb; the others describe the path itself. So writing
// changes the text only for ENOENT and the verb-bearing cases. An unlisted number such as 9999
// gives the verb followed by that number in parentheses.
std::string SystemErrorText(int errorCode, bool writing) {
  const std::string verb = writing ? "无法写入" : "无法读取";
  switch (errorCode) {
    case ENOENT: return writing ? "所在的文件夹不存在" : "不存在";
    case EACCES:
    case EPERM: return verb + "：没有权限";
    case EISDIR: return "是一个文件夹，不是文件";
    case ENOTDIR: return "的路径中有一部分不是文件夹";
    case ENAMETOOLONG: return "的名称太长";
    case ENOSPC: return verb + "：磁盘空间不足";
    case EDQUOT: return verb + "：磁盘配额已用完";
    case EROFS: return verb + "：磁盘是只读的";
    case EIO: return verb + "：磁盘出错";
    default: return verb + "（系统错误 " + std::to_string(errorCode) + "）";
  }
}

std::string DocumentFaultText(TDocumentFault fault, int errorCode) {
  switch (fault) {
    case TDocumentFault::dfUnreadable: return SystemErrorText(errorCode, false);
    case TDocumentFault::dfEmpty: return "是空的（0 字节）";
    case TDocumentFault::dfTruncated: return "不完整：在文档结束之前就断了";
    case TDocumentFault::dfNotADocument: return "不是本程序的文档";
    case TDocumentFault::dfTooLarge:
      // The limit is in bytes and is shifted down to whole MiB, truncating: 67108864 shows as 64,
      // and 1.5 MiB as 1.
      return "太大：解压后会超过 " + std::to_string(kMaxCompressedDocumentSize >> 20) + " MiB";
    case TDocumentFault::dfDamaged: break;
  }
  // dfDamaged, and any value the switch does not list, reach this shared fallback.
  return "已损坏：其中的文档无法读取";
}

// The casts are tried in order and the first match decides. An EStreamError whose number is 0
// falls through to the EReadError test and then the damaged fallback.
std::string ReadFailureText(const std::exception& e) {
  if (const auto* fault = dynamic_cast<const EDocumentReadError*>(&e))
    return DocumentFaultText(fault->Fault(), fault->ErrorCode());
  if (const auto* form = dynamic_cast<const EDecompressionError*>(&e)) return DocumentFaultText(form->Fault(), 0);
  if (const auto* stream = dynamic_cast<const EStreamError*>(&e); stream && stream->ErrorCode() != 0)
    return SystemErrorText(stream->ErrorCode(), false);
  // Outside the readers, which catch their own, a read error without the
  // system's number is the compressed form's length field cut short.
  if (dynamic_cast<const EReadError*>(&e)) return DocumentFaultText(TDocumentFault::dfTruncated, 0);
  return DocumentFaultText(TDocumentFault::dfDamaged, 0);
}

std::string WriteFailureText(const std::exception* e) {
  if (const auto* stream = dynamic_cast<const EStreamError*>(e); stream && stream->ErrorCode() != 0)
    return SystemErrorText(stream->ErrorCode(), true);
  return "无法写出文档";
}

std::string RTFFailureText(TDVRTFErrorCode code) {
  switch (code) {
    case rtf_ec_StackUnderflow: return "有一个组没有开始就结束了";
    case rtf_ec_StackOverflow: return "组的嵌套太深";
    case rtf_ec_UnmatchedBrace: return "有一个组没有结束";
    case rtf_ec_InvalidHex: return "其中的十六进制数据已损坏";
    case rtf_ec_BadTable: return "其中的表格已损坏";
    case rtf_ec_Assertion: return "没有安装 RTF 读取程序";
    case rtf_ec_EndOfFile: return "文件提前结束";
    case rtf_ec_FileOpenError: return "文件无法打开";
    case rtf_ec_InvalidPicture: return "其中的图片已损坏";
    case rtf_ec_Aborted: return "读取被中止";
    default: return "它不是 RTF 文档";
  }
}

std::string LoadFailedMessage(const std::string& subject, const std::string& reason) {
  // subject goes in as given, unquoted, so callers quote a file name themselves; SaveFailedMessage
  // quotes its own.
  return std::string(LoadResString(dvrsLoadError)) + "：" + subject + reason + "。当前文档没有改变。";
}

std::string SaveFailedMessage(const std::string& fileName, const std::string& reason) {
  return std::string(LoadResString(dvrsSaveError)) + "：" + QuotedFileName(fileName) + reason +
         "。文档仍在编辑器中，磁盘上的文件没有改变。";
}

}  // namespace quillet
