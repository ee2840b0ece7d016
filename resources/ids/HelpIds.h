// Contexts of the help file's topics. The help file's source names its topics by these names,
// and the help build fills the file's map from context number to topic from this header, so a
// number here and the topic it opens cannot drift apart.
#pragma once

// The topics of the Help menu's topic commands.
#define HIDT_MAIN_WINDOW 10001
#define HIDT_MENUS 10003
#define HIDT_SEARCH_FORM 10210
#define HIDT_LISTS 10211  // the search-term list and the engine list
#define HIDT_CHECK_RUN 10213
#define HIDT_SUBMISSIONS 10215
#define HIDT_REPORTS 10217
#define HIDT_PROJECT_SHEET 131189
#define HIDT_TEMPLATES 10227
#define HIDT_UPDATE 10229
#define HIDT_COMMAND_LINE 10233
#define HIDT_AUTOMATED_RUN 10238

// A sheet page's topic: the framework asks for the page's dialog id above 0x20000.
#define HIDD_PROP_GENERAL 134182      // 3110
#define HIDD_PROP_SEARCHING 131185    // 113
#define HIDD_PROP_PERFORMANCE 131188  // 116
#define HIDD_PROP_PROXY 131187        // 115, also a Help menu topic
#define HIDD_PROP_COLUMNS 134183      // 3111
#define HIDD_PROP_COLORS 131190       // 118, also a Help menu topic
#define HIDD_PROP_OUTPUT 131186       // 114
#define HIDD_PROP_LANGUAGE 134179     // 3107
#define HIDD_PROJECT_FIELDS 131225    // 153
#define HIDD_PROJECT_RULES 131228     // 156
#define HIDD_PROJECT_MAIL 131204      // 132
#define HIDD_PROJECT_OUTPUT 131206    // 134

// The sheets' own buttons and tab strip, for their popup texts (the popup help file's contexts
// are control ids).
#define HIDC_SHEET_OK 1
#define HIDC_SHEET_CANCEL 2
#define HIDC_SHEET_HELP 9
#define HIDC_SHEET_TABS 12320
#define HIDC_SHEET_APPLY 12321
