#pragma once
// The message files compiled into the program, one per language; the build
// generates their definitions from the <code>/interface.ftl files beside
// this header.
namespace morvalet::localization::embedded {

extern const char messages_en[];
extern const char messages_de[];
extern const char messages_es[];
extern const char messages_fr[];
extern const char messages_it[];
extern const char messages_nl[];
extern const char messages_pl[];
extern const char messages_pt_BR[];
extern const char messages_ru[];
extern const char messages_uk[];
extern const char messages_tr[];
extern const char messages_ja[];
extern const char messages_ko[];
extern const char messages_zh_Hans[];
extern const char messages_id[];
extern const char messages_vi[];

}  // namespace morvalet::localization::embedded
