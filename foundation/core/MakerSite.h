// The maker's addresses, kept in this one place: the About box, the reports' links, the Help
// menu's web pages, the what's-new pages, the banner and update servers and the support mail
// are all made from this domain. It is a reserved name (.invalid), so nothing this build opens
// or sends reaches anyone on the Internet.
#pragma once

#define ZB_MAKER_DOMAIN "orvandel-labs.invalid"
#define ZB_MAKER_SITE "http://www." ZB_MAKER_DOMAIN
#define ZB_MAKER_HOME_PAGE ZB_MAKER_SITE "/zbpro/"
#define ZB_MAKER_SUPPORT_PAGE ZB_MAKER_SITE "/zbpro/support/"
