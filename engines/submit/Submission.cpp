// CSearchEngine: submitting the user's site to an engine or directory, by mail or through the
// engine's add-URL forms (which of them goes, and its fields, is SubmitForm.cpp's).
#include <windows.h>

#include <atomic>
#include <cstdlib>

#include "engines/db/EngineServices.h"
#include "engines/db/ProfileFields.h"
#include "engines/parse/FormParser.h"
#include "engines/submit/ImageCodeRequest.h"
#include "engines/submit/SubmitOutcome.h"
#include "engines/parse/MetaRefresh.h"
#include "engines/db/ModuleString.h"
#include "engines/parse/PageAddress.h"
#include "engines/query/PageDump.h"
#include "engines/query/Placeholders.h"
#include "engines/query/RequestGeneration.h"
#include "engines/db/SearchEngine.h"
#include "engines/parse/TagAttributes.h"
#include "foundation/core/Date.h"
#include "foundation/net/InetAddress.h"
#include "foundation/net/SockSmtpClient.h"
#include "foundation/net/Socklet.h"
#include "foundation/net/Url.h"
#include "foundation/core/UrlCoder.h"
#include "resources/resource.h"

namespace {

// The worker looks at the image-code request this often while the user reads the image.
constexpr unsigned kImageCodePoll = 2000;
// The user gets this long beyond the engine's own time-out before the worker gives up.
constexpr int kImageCodeGrace = 20;
// The verification image is small; an engine that cannot send it in this time will not take
// the form either.
constexpr int kImageTimeout = 8;

// Line ends of a multi-line field count as blanks between addresses.
CLibString BlanksForLineEnds(CLibString text) {
  text.Replace("\r\n", " ");
  text.Replace("\r", " ");
  text.Replace("\n", " ");
  return text;
}

// Cuts the next blank-separated word off the front of text; empty when none is left.
CLibString NextAddress(CLibString& text) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p;
  while (*end && *end != ' ' && *end != '\t') ++end;
  CLibString word = end > p ? CLibString(p, end - 1) : CLibString();
  text = CLibString(end);
  return word;
}

bool IsNumberOne(const CLibString& text) {
  CLibString value = text;
  value.TrimLeft(' ').TrimRight(' ');
  return value.GetLength() > 0 && value.IsNumber() && atol(value.c_str()) == 1;
}

// The SMTP field may name a port ("mail.example.com:2525"); without one (0) the mail port is used.
void SplitMailServer(const CLibString& field, CLibString& host, unsigned& port) {
  host = field;
  port = 0;
  int colon = host.ReverseFind(":");
  if (colon > 0) {
    CLibString number = host.Mid(colon + 1, host.GetLength() - colon - 1);
    if (number.GetLength() > 0 && number.IsNumber()) {
      port = static_cast<unsigned>(atol(number.c_str()));
      host.Truncate(colon);
    }
  }
}

CLibString LanguageString(unsigned id) {
  return LoadModuleString(GetLanguageModule(), id);
}

// A file name of the temporary folder for a downloaded image, new for this process.
CLibString NewImageFile(const CLibString& extension) {
  static std::atomic<unsigned> counter{0};
  char folder[MAX_PATH] = {};
  if (GetTempPathA(MAX_PATH, folder) == 0) return CLibString();
  CLibString name = "zbp_";
  name += CLibString(static_cast<unsigned long>(GetCurrentProcessId()));
  name += "_";
  name += CLibString(static_cast<unsigned long>(++counter));
  name += extension;
  return CLibString(folder) + name;
}

// The fields as the project sheet names them; one outside its table by its key.
CLibString FieldNames(const CNVList& fields) {
  CLibString names;
  fields.ForEach([&](const CNVItem& item) {
    CLibString name = item.m_name;
    for (const SiteProfileField* row = GetProfileFieldNames(); row->key; ++row)
      if (item.m_name == row->key) {
        name = LanguageString(row->labelId);
        break;
      }
    if (names.GetLength() > 0) names += ", ";
    names += name;
  });
  return names;
}

// Sends the site by mail to the address of a "mailto:" request. The server and the sender are
// fields of the form: the check before it made sure both hold a value.
bool SubmitByMail(CSearchEngine& engine, const SubmitForm& form, const CNVList& profile) {
  CLibString recipient = form.request.Lower();
  recipient.Replace("mailto:", "");
  recipient.TrimLeft(' ').TrimRight(' ');
  CLibString body = form.mailBody;
  if (body.GetLength() > 0) {
    CFormSubmitter::FillFormFields(&engine, profile, body, 0);
  } else {
    CLibString addresses = BlanksForLineEnds(profile.GetValue("URL_WITH_PREFIX"));
    for (CLibString one = NextAddress(addresses); one.GetLength() > 0; one = NextAddress(addresses))
      body += one + "\n";
  }
  CLibString subject = engine.GetKey(".submitmailtosubject");
  if (subject.GetLength() == 0) subject = "New URL's";
  // The mail goes straight to the mail server: the engine's proxy is an HTTP proxy. It is the
  // engine's exchange all the same: the run that stops the engine stops the mail.
  CSubmissionMail mail;
  mail.FollowStopOf(&engine);
  mail.SetFrom("<" + profile.GetValue("EMAIL") + ">");
  mail.AddTo(recipient);
  mail.SetSubject(subject);
  mail.SetBody(body);
  mail.SetTimeout(engine.m_timeout);
  CLibString host;
  unsigned port = 0;
  SplitMailServer(profile.GetValue("SMTP"), host, port);
  mail.Send(host, port);
  if (mail.Sent()) return engine.EndSubmission(true, CLibString(), LanguageString(IDS_SUBMIT_MAIL_SENT));
  // A stop ends the mail by the user's own wish, as it ends a form: no server is blamed, and the
  // answer kept from before stays.
  if (engine.IsAborted() || engine.IsStopped())
    return engine.EndSubmission(false, CLibString(), engine.m_responseText);
  // The stored answer keeps its form (the words, the status in brackets, then why); why names
  // the server and what it did.
  const CLibString why = mail.Failure();
  return engine.EndSubmission(false, why,
                              LanguageString(IDS_SUBMIT_MAIL_FAILED) + " (" +
                                  CLibString(mail.GetStatus()) + ") " + why);
}

}  // namespace

int CSearchEngine::MarkSubmitted(bool submitted) {
  int today = CDate::Today();
  m_lastVisitDate = today;
  m_submitted = submitted ? 1 : 0;
  if (submitted) {
    ++m_submitCount;
    m_lastSubmitDate = today;
    if (m_firstSubmitDate == 0) m_firstSubmitDate = today;
  }
  return today;
}

CLibString CSearchEngine::GetSubmitImageCode(const CLibString& page) {
  CLibString marker = GetKey(".submitimage");
  if (marker.GetLength() == 0) return CLibString();
  int at = page.Find(marker);
  if (at == 0) return CLibString();
  CLibString tag = page.Mid(at - 1, page.GetLength() - at + 1);
  int close = tag.FindChar('>');
  if (close > 0) tag.Truncate(close);
  // The image's address comes from the page: it goes on the wire without control characters.
  CLibString source = CleanPageAddress(GetTagAttribute(tag, "src"));
  if (source.GetLength() == 0) return CLibString();
  // The image's address is read against the page it is on, as a browser reads it: a relative,
  // root-relative or absolute src all find the image (and its port).
  CUrl address = GetCurrentUrl();
  address.Parse(source);
  CLibString imageUrl = address.GetUrl();

  CLibString extension;
  int dot = source.ReverseFind(".");
  if (dot >= 0) extension = source.Mid(dot, 4);
  if (extension == ".jpg") {
    // Some engines name the image after its code.
    CLibString file = source;
    int slash = file.ReverseFind("/");
    if (slash >= 0) file = file.Mid(slash + 1, file.GetLength() - slash - 1);
    CLibString code = file.Left(file.GetLength() - 4);
    if (code.GetLength() > 0) return code;
  }

  // An image that is no web address ("javascript:", "data:" ...) cannot be fetched.
  if (!IsWebAddress(source)) return CLibString();
  CLibString path = NewImageFile(extension);
  if (path.GetLength() == 0) return CLibString();
  {
    CSockHttpClient client;
    CInetAddress proxy;
    CLibString user;
    CLibString password;
    GetProxy(proxy, user, password);
    if (proxy.IsValid()) client.SetProxy(proxy, user, password);
    client.GetRequestHeaders() = GetRequestHeaders();
    client.SetTimeout(kImageTimeout);
    client.FollowStopOf(this);
    CLibString folder = path;
    int slash = folder.ReverseFind("\\");
    CLibString name = folder.Mid(slash + 1, folder.GetLength() - slash - 1);
    folder.Truncate(slash + 1);
    client.SetDownloadFolder(folder);
    if (client.DownloadFile(imageUrl, name) <= 0) {
      DeleteFileA(path.c_str());
      return CLibString();
    }
  }

  // The worker's own reference lasts for its wait; a receiver that answers later keeps its own.
  CImageCodeRequest* request =
      new CImageCodeRequest(m_name, path, GetKeyInt(".submitimagetimeout"));
  RaiseEvent(kEngineImageCodeWanted, reinterpret_cast<uintptr_t>(request));
  const uint32_t started = SockletTime();
  const uint32_t limit = static_cast<uint32_t>(request->GetTimeout() + kImageCodeGrace);
  CLibString code;
  for (;;) {
    if (request->IsDone()) {
      code = request->GetAnswer();
      break;
    }
    if (IsStopped() || IsAborted() || SockletTime() - started > limit) {
      request->Abandon();
      RaiseEvent(kEngineImageCodeOver, 0);
      break;
    }
    SockletSleep(kImageCodePoll);
    // The run learns that the worker is alive, and may stop it.
    OnIdle();
  }
  request->Release();
  return code;
}

bool CSearchEngine::Submit(const CNVList& profile) {
  // The form is chosen once, in the one place the run's check of the fields also asks.
  const SubmitForm form = GetSubmitForm(profile);
  const CLibString& request = form.request;
  CLibString okText[3] = {form.okText, GetKey(".submitok2"), GetKey(".submitok3")};
  CLibString method;
  SplitRequest(request, nullptr, &method);
  method.MakeLower();

  // Eligibility.
  bool eligible = true;
  CLibString eligibility = GetKey(".eligible");
  if (eligibility.GetLength() > 0) {
    FillFormFields(this, profile, eligibility, 1);
    if (!IsNumberOne(eligibility)) eligible = false;
  }
  if (GetKeyInt(".denyadultcontent") == 1) {
    CLibString siteType = "#SITE_TYPE#";
    FillFormFields(this, profile, siteType, 1);
    if (siteType.Lower() == "adult") eligible = false;
  }
  if (!eligible) {
    RaiseEvent(kEngineNotEligible);
    return false;
  }
  if (request.GetLength() == 0) {
    RaiseEvent(kEngineNoSubmitRequest);
    return false;
  }
  // The stop and abort flags are the worker's for this call: a query of this engine that ended
  // by them earlier (in this run or one before) must not end the submission, nor make its
  // failure read as a stop. The run tells a stop pressed by now again at the start event.
  m_stop = 0;
  m_abort = false;
  // The run asks for these before it starts; whatever way a submission came here, a form or
  // mail with a field it needs left empty goes nowhere, and the engine's history is untouched.
  CNVList missing;
  if (FindFieldsWithoutValue(form.FilledText(), profile, missing) > 0) {
    CLibString notHeld = LanguageString(IDS_SUBMIT_FIELDS_NOT_HELD);
    notHeld.Replace("%s", FieldNames(missing));
    return EndSubmission(false, notHeld, notHeld, false);
  }
  RaiseEvent(kEngineSubmitStart);

  if (form.mail) return SubmitByMail(*this, form, profile);

  const bool drillDown = GetKey(".categorydrilldown") == "1";
  const bool multi = GetKeyInt(".multisubmit") != 0;
  const CLibString charset = GetKey(".charset");
  CLibString addresses = BlanksForLineEnds(profile.GetValue("URL_WITH_PREFIX"));
  CLibString address = NextAddress(addresses);
  bool success = true;
  bool anySucceeded = false;
  CLibString page;
  // Why the last address did not go in: its first fetch that brought nothing to read, unless
  // the last fetch (the answer looked at) says why itself.
  CLibString why;
  CLibString firstTrouble;
  CLibString lastTrouble;
  auto judge = [&](const CLibString& fetched) {
    lastTrouble = SubmitFetchFailure(fetched);
    if (firstTrouble.GetLength() == 0) firstTrouble = lastTrouble;
  };
  auto fetch = [&](CLibString& into, const CLibString& what, const char* how) {
    SendForm(into, what, how, CLibString());
    judge(into);
  };
  while (address.GetLength() > 0 && success) {
    success = false;
    why = firstTrouble = lastTrouble = CLibString();
    CLibString withPrefix = address;
    CLibString withoutPrefix = address;
    withoutPrefix.Remove("http://");
    withoutPrefix.Remove("https://");
    UrlEncode(withPrefix, charset);
    UrlEncode(withoutPrefix, charset);
    CLibString text = request;
    CLibString how = method;
    SetTimeout(m_timeout);

    CLibString preliminary = GetKey(".preliminary");
    if (preliminary.GetLength() > 0) {
      fetch(page, preliminary, nullptr);
      if (m_debug) WritePageDump(m_name, ".Preliminary.1.htm", page);
    }
    page = CLibString();
    CLibString addPage = GetKey(".addpage");
    if (addPage.GetLength() > 0) fetch(page, addPage, nullptr);
    if (m_debug) WritePageDump(m_name, ".AddPageDocument.1.htm", page);
    if (IsAborted() || IsStopped()) break;

    if (!drillDown) {
      text.Replace("#URL_WITH_PREFIX#", withPrefix);
      text.Replace("#URL_WITHOUT_PREFIX#", withoutPrefix);
      FillFormFields(this, profile, text, 1);
    } else {
      FillFormFields(this, profile, text, 1);
      static const char* const kDecoded[][2] = {{"%3f", "?"},  {"%26", "&"}, {"%3d", "="},
                                                {"%3a", ":"},  {"%2f", "/"}, {"%5f", "_"},
                                                {"%0d", "\r"}, {"%0a", "\n"}};
      for (const auto& pair : kDecoded) text.Replace(pair[0], pair[1]);
      int lastLine = text.ReverseFind("\n");
      if (lastLine >= 0) text = text.Mid(lastLine + 1, text.GetLength() - lastLine - 1);
      if (m_debug) WritePageDump(m_name, ".2.SelectedCategory.txt", text);
      CLibString categoryUrl;
      SplitRequest(text, &categoryUrl, nullptr);
      fetch(page, categoryUrl, how.c_str());
      if (m_debug) WritePageDump(m_name, ".2.SelectedCategory.htm", page);
      CNVList categories;
      ReadCategoryPage(page, categories, text);
      how = "get";
    }

    CLibString formStart = GetKey(".submitformstart");
    if (formStart.GetLength() > 0) {
      if (Forms())
        ParseForm(*this, formStart, GetKeyInt(".submitformposition"), page, m_forms->Main(),
                  CNVList());
      SubstitutePlaceholders(text, true);
    }

    if (GetKey(".submitimage").GetLength() > 0) {
      CLibString code = GetSubmitImageCode(page);
      if (code.GetLength() == 0) {
        // Nothing is sent, and the end below tells it. A page that did not come is why there
        // was no image to ask about: its server's doing, not the user's.
        if (!IsAborted() && !IsStopped()) {
          const bool pageCame = lastTrouble.GetLength() == 0;
          why = pageCame ? SubmitWords(IDS_SUBMIT_WHY_NO_IMAGE_CODE) : lastTrouble;
          m_responseText = FailedAnswer(why, pageCame ? CLibString() : page);
        }
        break;
      }
      text.Replace("#IMAGE_CODE#", code);
    }

    // A category page gives a plain link; otherwise the request names its method itself (a
    // parsed form's "#FORMNEXT#" brings the form's).
    CLibString url = text;
    if (!drillDown) SplitRequest(text, &url, &how);
    if (m_debug) {
      WritePageDump(m_name, ".3.MainSubmitPage_url.txt", url);
      WritePageDump(m_name, ".3.MainSubmitPage_method.txt", how);
    }
    fetch(page, url, how.c_str());
    if (m_debug) WritePageDump(m_name, ".3.MainSubmitPage.htm", page);

    for (size_t index = 0; index < form.steps.size() && !IsAborted() && !IsStopped(); ++index) {
      const int step = static_cast<int>(index) + 2;
      CLibString next = form.steps[index];
      next.Replace("#URL_WITH_PREFIX#", withPrefix);
      next.Replace("#URL_WITHOUT_PREFIX#", withoutPrefix);
      FillFormFields(this, profile, next, 1);
      CLibString stepForm = GetKey((".submitformstart" + CLibString(step)).c_str());
      if (stepForm.GetLength() > 0) {
        if (Forms())
          ParseForm(*this, stepForm,
                    GetKeyInt((".submitformposition" + CLibString(step)).c_str()), page,
                    m_forms->Main(), CNVList());
        SubstitutePlaceholders(next, true);
      }
      next.Replace("%2f", "/");
      CLibString dump = "." + CLibString(step + 2);
      if (m_debug) WritePageDump(m_name, dump + ".txt", next);
      fetch(page, next, nullptr);
      if (m_debug) WritePageDump(m_name, dump + ".htm", page);
    }
    if (IsAborted() || IsStopped()) break;

    CLibString answer = page;
    if (GetKey(".submitfollowmetarefresh") != "0") {
      CLibString target = GetMetaRefreshUrl(answer);
      if (target.GetLength() > 0) {
        if (m_debug) WritePageDump(m_name, ".Refresh.txt", target);
        BeginFetch();
        answer = GetPage(target);
        judge(answer);
        if (m_debug) WritePageDump(m_name, ".Refresh.htm", answer);
      }
    }
    // A stop during the refresh leaves no answer to store: the one before stays.
    if (IsAborted() || IsStopped()) break;
    for (const CLibString& ok : okText)
      if (ok.GetLength() > 0 && answer.Find(ok) > 0) success = true;
    if (success) anySucceeded = true;
    m_responseText = answer;
    if (!success && !IsAborted() && !IsStopped()) {
      why = lastTrouble.GetLength() > 0 ? lastTrouble : firstTrouble;
      if (why.GetLength() > 0) {
        m_responseText = FailedAnswer(why, answer);
      } else {
        // An answer came, and it is the engine's own word on why: it is stored as it came.
        why = SubmitWords(IDS_SUBMIT_WHY_NOT_TAKEN, ServerWords(GetCurrentUrl()));
      }
    }

    address = multi ? NextAddress(addresses) : CLibString();
  }

  // A site whose first address went in is submitted, whatever became of the addresses after it.
  const CLibString answer = m_responseText;
  return EndSubmission(anySucceeded, why, answer);
}
