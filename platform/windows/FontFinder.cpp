#include "platform/gdi/FontFinder.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/files/DataFolder.h"
#include "platform/windows/KnownFolder.h"
#include "platform/windows/WideText.h"

// The system's part of FontFinder.h on Windows, which has no font list a
// program can ask by family without GDI: a table of the faces the game asks
// for, by file name, looked for in the game's own fonts/ folder first and
// then in the system's and the user's font folders.
namespace gdi {

namespace {

// One family's four files, regular, bold, italic and bold italic; "" for a
// style the family has no file of.
struct Family {
  const char* name;
  std::array<const char*, 4> files;
};

// The families the game can use, each followed by those that look the same
// (the same widths) on a Windows that lacks the free ones.
constexpr Family kLiberationSans = {"Liberation Sans",
                                    {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                     "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"}};
constexpr Family kArial = {"Arial", {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}};
constexpr Family kLiberationSerif = {
    "Liberation Serif",
    {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
     "LiberationSerif-BoldItalic.ttf"}};
constexpr Family kTimes = {"Times New Roman",
                           {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"}};
constexpr Family kLiberationMono = {"Liberation Mono",
                                    {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                                     "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"}};
constexpr Family kCourier = {"Courier New", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}};
constexpr Family kLiberationNarrow = {
    "Liberation Sans Narrow",
    {"LiberationSansNarrow-Regular.ttf", "LiberationSansNarrow-Bold.ttf",
     "LiberationSansNarrow-Italic.ttf", "LiberationSansNarrow-BoldItalic.ttf"}};
constexpr Family kArialNarrow = {"Arial Narrow",
                                 {"ARIALN.TTF", "ARIALNB.TTF", "ARIALNI.TTF", "ARIALNBI.TTF"}};
constexpr Family kDejaVuSans = {"DejaVu Sans",
                                {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                 "DejaVuSans-BoldOblique.ttf"}};
constexpr Family kDejaVuSerif = {"DejaVu Serif",
                                 {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
                                  "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"}};
constexpr Family kDejaVuMono = {"DejaVu Sans Mono",
                                {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                 "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}};
constexpr Family kSegoe = {"Segoe UI",
                           {"segoeui.ttf", "segoeuib.ttf", "segoeuii.ttf", "segoeuiz.ttf"}};
constexpr Family kTahoma = {"Tahoma", {"tahoma.ttf", "tahomabd.ttf", "", ""}};

// The names a family is asked by, and the families tried for it in order.
struct Request {
  const char* name;
  std::vector<const Family*> families;
};

const std::vector<Request>& Requests() {
  static const std::vector<Request> requests = {
      {"Liberation Sans", {&kLiberationSans, &kArial}},
      {"Arial", {&kArial, &kLiberationSans}},
      {"Helvetica", {&kLiberationSans, &kArial}},
      {"sans-serif", {&kLiberationSans, &kArial, &kDejaVuSans}},
      {"MS Sans Serif", {&kLiberationSans, &kArial, &kTahoma}},
      {"Liberation Serif", {&kLiberationSerif, &kTimes}},
      {"Times New Roman", {&kTimes, &kLiberationSerif}},
      {"serif", {&kLiberationSerif, &kTimes, &kDejaVuSerif}},
      {"Liberation Mono", {&kLiberationMono, &kCourier}},
      {"Courier New", {&kCourier, &kLiberationMono}},
      {"monospace", {&kLiberationMono, &kCourier, &kDejaVuMono}},
      {"Liberation Sans Narrow", {&kLiberationNarrow, &kArialNarrow, &kLiberationSans, &kArial}},
      {"Arial Narrow", {&kArialNarrow, &kLiberationNarrow, &kArial, &kLiberationSans}},
      {"DejaVu Sans", {&kDejaVuSans, &kLiberationSans, &kArial}},
      {"DejaVu Serif", {&kDejaVuSerif, &kLiberationSerif, &kTimes}},
      {"DejaVu Sans Mono", {&kDejaVuMono, &kLiberationMono, &kCourier}},
      {"Segoe UI", {&kSegoe, &kArial, &kLiberationSans}},
      {"Tahoma", {&kTahoma, &kSegoe, &kArial}},
  };
  return requests;
}

// Any family not in the table gets a sans face, as fontconfig gives one.
const std::vector<const Family*> kLastResort = {&kLiberationSans, &kArial, &kSegoe, &kDejaVuSans};

// The faces that hold a whole script, for the characters a face lacks:
// Windows' own first, then the free ones (WenQuanYi Micro Hei, DejaVu Sans).
struct ScriptFaces {
  char32_t first;
  char32_t last;
  std::vector<const char*> files;
};

const std::vector<const char*> kHanFaces = {"msyh.ttc",   "YuGothM.ttc",      "msgothic.ttc",
                                            "simsun.ttc", "wqy-microhei.ttc", "DejaVuSans.ttf"};
const std::vector<const char*> kKanaFaces = {"YuGothM.ttc", "msgothic.ttc", "msyh.ttc",
                                             "wqy-microhei.ttc"};
const std::vector<const char*> kHangulFaces = {"malgun.ttf", "gulim.ttc", "msyh.ttc",
                                               "wqy-microhei.ttc"};
const ScriptFaces kScriptFaces[] = {
    {0x1100, 0x11FF, kHangulFaces}, {0x2E80, 0x2FFF, kHanFaces},    {0x3000, 0x30FF, kKanaFaces},
    {0x3100, 0x312F, kHanFaces},    {0x3130, 0x318F, kHangulFaces}, {0x3190, 0x9FFF, kHanFaces},
    {0xAC00, 0xD7AF, kHangulFaces}, {0xF900, 0xFAFF, kHanFaces},    {0xFF00, 0xFFEF, kHanFaces},
    {0x20000, 0x3FFFF, kHanFaces},
};
// Every other script: the faces that hold the most of them.
const std::vector<const char*> kAnyScript = {"seguisym.ttf", "segoeui.ttf",    "arial.ttf",
                                             "Nirmala.ttf",  "DejaVuSans.ttf", "seguiemj.ttf"};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsFile(const std::string& path) {
  std::wstring wide;
  if (!platform::windows::ToWide(path, &wide)) return false;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

struct FontFinder::System {
  std::vector<std::string> folders;  // searched in order
};

FontFinder::FontFinder() : system_(std::make_unique<System>()) {
  std::vector<std::string>& folders = system_->folders;
  const std::string program = platform::ExecutableFolder();
  folders.push_back(program + "/fonts");
  const std::string data = platform::FindDataFolder(program);
  if (data != program) folders.push_back(data + "/fonts");
  wchar_t windowsFolder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windowsFolder, MAX_PATH);
  if (length > 0 && length < MAX_PATH) {
    folders.push_back(platform::windows::ToGamePath(std::wstring_view(windowsFolder, length)) +
                      "/Fonts");
  }
  // Fonts a user installed for themselves alone (Windows 10 1809 and later).
  const std::string local = platform::windows::KnownFolder(platform::windows::Known::kLocalAppData);
  if (!local.empty()) folders.push_back(local + "/Microsoft/Windows/Fonts");
}

FontFinder::~FontFinder() = default;

bool FontFinder::Find(const std::string& family, std::int32_t weight, bool italic,
                      FoundFace* face) {
  const std::vector<const Family*>* families = &kLastResort;
  for (const Request& request : Requests()) {
    if (SameName(family, request.name)) families = &request.families;
  }
  const bool bold = weight >= 600;
  // The file of the style asked for, else the nearest one for FreeType to
  // embolden or slant (bold italic from bold, then from italic); each family
  // in turn, then the last resort. Styles: 1 bold, 2 italic.
  const int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
  const std::array<int, 4> styles = {wanted, wanted & 1, wanted & 2, 0};
  for (const auto* list : {families, &kLastResort}) {
    for (const Family* candidate : *list) {
      for (const int style : styles) {
        const std::string_view file = candidate->files[static_cast<std::size_t>(style)];
        if (file.empty()) continue;
        for (const std::string& folder : system_->folders) {
          const std::string path = folder + "/" + std::string(file);
          if (!IsFile(path)) continue;
          face->file = path;
          face->index = 0;
          face->family = candidate->name;
          face->embolden = bold && !(style & 1);
          face->oblique = italic && !(style & 2);
          return true;
        }
      }
    }
  }
  return false;
}

bool FontFinder::FindWith(const std::string&, std::int32_t, bool, char32_t codePoint,
                          FoundFace* face) {
  // Windows lists no face by the characters it holds, so the faces tried are
  // those made for the character's script: Windows' own, then free ones a
  // player or the game may have put beside it. FontCache takes the face only
  // if it really holds the character.
  const std::vector<const char*>* files = &kAnyScript;
  for (const ScriptFaces& script : kScriptFaces) {
    if (codePoint >= script.first && codePoint <= script.last) files = &script.files;
  }
  for (const char* file : *files) {
    for (const std::string& folder : system_->folders) {
      const std::string path = folder + "/" + file;
      if (!IsFile(path)) continue;
      face->file = path;
      face->index = 0;
      face->family = file;
      face->embolden = false;
      face->oblique = false;
      return true;
    }
  }
  return false;
}

}  // namespace gdi
