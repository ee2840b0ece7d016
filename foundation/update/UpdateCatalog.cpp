#include "foundation/update/UpdateCatalog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundation/update/ArqFormat.h"
#include "foundation/core/MakerSite.h"

const char* const kDefaultUpdateHost = "update." ZB_MAKER_DOMAIN;

namespace {

std::string Numbered(const char* stem, long i) {
  char key[32];
  std::snprintf(key, sizeof key, "%s%ld", stem, i);
  return key;
}

// Whether a "Size" text, read as atol reads it (a sign, then digits up to the first other
// character), is a size an archive of the program can have. Counted in 64 bits and stopped
// past the largest, so that no number wraps round to a small one.
bool IsSaneSize(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return true;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  long long n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > UpdateCatalog::kMaxArchiveBytes) return false;
  }
  return !negative || n == 0;
}

CatalogueEntry ReadEntry(const IniText& ini, const std::string& name) {
  CatalogueEntry e;
  e.name = name;
  e.description = ini.GetString(name, "Description", "No Description");
  e.version = ini.GetString(name, "Version", "0.0.0.0");
  e.size = ini.GetInt(name, "Size", 1000);
  e.sizeListed = !ini.GetString(name, "Size", "").empty();
  e.httpPath = ini.GetString(name, "HttpPath", "/update/");
  e.dateTime = ini.GetString(name, "DateTime", "");
  e.isResource = static_cast<int>(ini.GetInt(name, "IsResource", 0));
  return e;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

UpdateCatalog ParseUpdateCatalog(const std::string& text) {
  // An editor that saves as UTF-8 puts its mark before the first section, which would hide it.
  static const char kUtf8Mark[] = "\xEF\xBB\xBF";
  const size_t skip = text.compare(0, 3, kUtf8Mark) == 0 ? 3 : 0;
  IniText ini(text.substr(skip));
  UpdateCatalog catalog;
  // Any other text with a section in it (a network's login page with a "[Sign in]" line)
  // is no list either: only the section that lists the files makes one.
  catalog.readable = text.find('\0') == std::string::npos && ini.HasSection("File List");
  long count = std::clamp(ini.GetInt("File List", "Count", 0), 0L, UpdateCatalog::kMaxFiles);
  for (long i = 0; i < count; ++i) {
    std::string name = ini.GetString("File List", Numbered("File", i), "");
    if (!ArqIsSafeName(name)) {
      if (!name.empty()) catalog.refused.push_back({name, RefusedEntry::kUnsafeName, {}, {}});
      continue;
    }
    std::erase_if(catalog.entries, [&](const CatalogueEntry& e) { return SameName(e.name, name); });
    std::erase_if(catalog.refused, [&](const RefusedEntry& e) { return SameName(e.name, name); });
    std::string size = ini.GetString(name, "Size", "");
    if (!IsSaneSize(size)) {
      catalog.refused.push_back({name, RefusedEntry::kAbsurdSize, size, ReadEntry(ini, name)});
      continue;
    }
    catalog.entries.push_back(ReadEntry(ini, name));
  }
  catalog.hasServerList = ini.HasSection("FTP Servers");
  if (catalog.hasServerList) {
    long n = std::clamp(ini.GetInt("FTP Servers", "Count", 1), 0L, UpdateCatalog::kMaxServers);
    for (long i = 0; i < n; ++i)
      catalog.servers.push_back(
          ini.GetString("FTP Servers", Numbered("Server", i), kDefaultUpdateHost));
  }
  return catalog;
}

bool CatalogueNeedsUpdate(const CatalogueEntry& entry, bool installed, bool localIsOlder) {
  if (entry.IsOptional() && !installed) return false;
  return localIsOlder;
}

std::string LocalArchiveName(const std::string& httpPath) {
  // Cut at "/" with double-quoted parts kept together; the last non-empty part counts.
  std::string last, token;
  bool quoted = false, any = false;
  for (char c : httpPath) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
      continue;
    }
    if (c == '/' && !quoted) {
      if (any && !token.empty()) last = token;
      token.clear();
      any = false;
      continue;
    }
    token += c;
    any = true;
  }
  if (!token.empty()) last = token;
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return last;
}

bool IsDownloadableArchiveName(const std::string& name) {
  if (!ArqIsSafeName(name, false) || name.size() <= 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".arq";
}

bool IsEngineDataFile(const std::string& name) {
  return SameName(name, "engines.dat") || SameName(name, "categories.dat");
}

long ArchiveDownloadLimit(const CatalogueEntry& entry) {
  return entry.HasSize() ? entry.size : UpdateCatalog::kMaxUnlistedArchiveBytes;
}

long ArchiveTransferSeconds(const CatalogueEntry& entry) {
  const long limit = ArchiveDownloadLimit(entry);
  const long rate =
      entry.HasSize() ? UpdateCatalog::kLeastArchiveRate : UpdateCatalog::kUnlistedArchiveRate;
  return UpdateCatalog::kArchiveStartSeconds + (limit + rate - 1) / rate;
}
