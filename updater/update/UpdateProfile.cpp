/*
 * Reads and writes the update program's settings under HKEY_CURRENT_USER. The server store keeps
 * numbers and texts under the profile's "FTP Servers" key, the time-out comes from "Properties",
 * and the language and proxy come from the main program's key. A read that fails gives a fallback
 * or empty text, never an error.
 */
#include "updater/update/UpdateProfile.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/net/ProxySettings.h"
#include "updater/update/UpdateWorker.h"

namespace {

std::string ReadText(const std::string& key, const char* name) {
  // The size passed leaves the last byte zero; a value too long or not REG_SZ makes the read fail
  // and gives empty text.
  char value[2049] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return std::string();
  return value;
}

bool ReadNumber(const std::string& key, const char* name, long& out) {
  // Only a REG_DWORD is taken; out is left untouched when the read fails.
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS)
    return false;
  out = static_cast<long>(value);
  return true;
}

long ReadNumberOr(const std::string& key, const char* name, long fallback) {
  long value = fallback;
  return ReadNumber(key, name, value) ? value : fallback;
}

}  // namespace

CRegistryServerStore::CRegistryServerStore(const std::string& profileKey)
    : m_key(profileKey + "\\FTP Servers") {}

long CRegistryServerStore::GetInt(const char* name, long fallback) {
  long value = fallback;
  if (ReadNumber(m_key, name, value)) return value;
  // A number written as text counts too.
  std::string text = ReadText(m_key, name);
  // std::atol takes leading digits: "45" gives 45, "12x" gives 12, "abc" gives 0.
  return text.empty() ? fallback : std::atol(text.c_str());
}

void CRegistryServerStore::SetInt(const char* name, long value) {
  // A negative value is stored as its 32-bit pattern.
  DWORD number = static_cast<DWORD>(value);
  RegSetKeyValueA(HKEY_CURRENT_USER, m_key.c_str(), name, REG_DWORD, &number, sizeof number);
}

std::string CRegistryServerStore::GetString(const char* name) {
  // At most 254 characters are returned, however long the stored text.
  return ReadText(m_key, name).substr(0, 254);
}

void CRegistryServerStore::SetString(const char* name, const std::string& value) {
  // The size counts the terminating zero, as REG_SZ needs.
  RegSetKeyValueA(HKEY_CURRENT_USER, m_key.c_str(), name, REG_SZ, value.c_str(),
                  static_cast<DWORD>(value.size() + 1));
}

int ReadUpdateTimeout(const std::string& profileKey) {
  // Missing gives 30; 0 or -5 give 30; 45 stays 45; 5000 becomes 999.
  long seconds = ReadNumberOr(profileKey + "\\Properties", "Timeout", 30);
  // As long as the main program waits for an engine at most: a profile that says days would
  // leave the user before a dialog that never ends.
  if (seconds <= 0) return 30;
  return static_cast<int>(std::min(seconds, kMaxUpdateTimeout));
}

std::string ReadLanguageSetting(const std::string& mainKey) {
  return ReadText(mainKey, "LanguageDLL");
}

bool ReadProxySettings(UpdateSettings& settings, const std::string& mainKey) {
  // The main program's own reader: both programs go through the same proxy.
  CProxySettings proxy = CProxySettings::Read(mainKey);
  if (!proxy.IsSet()) return false;
  // The settings are filled even when the address turns out invalid; the result then says false.
  settings.proxy = CInetAddress(proxy.host.c_str(), proxy.port);
  settings.proxyUser = proxy.user;
  settings.proxyPassword = proxy.password;
  return settings.proxy.IsValid();
}
