#pragma once

#include <QString>
#include <QtGlobal>

namespace quorix {

// The message table: every text the engine shows that depends on the user's language.
// Field names are the names other modules use for the messages.
struct TLang {
    QString Open_report_designer;
    QString Your_computer_does_not_have_Excel;
    QString Entry_to_edit_is_no_selected;
    QString Unable_to_determine_the_record_ID;
    QString Please_select_record_in_grid;
    QString Report_file_not_found;
    QString Entry_to_be_deleted_is_not_selected;
    QString Are_you_sure_you_want_to_delete_the_record;
    QString The_database_file_is_not_found;
    QString Not_a_number;
    QString Are_you_sure_you_want_to_delete_the_image_from_the_database;
    QString There_is_no_file_to_save;
    QString Do_you_really_want_to_delete_the_file_from_the_database;
    QString Restart_the_program_to_apply_the_settings;
    QString This_Field_is_required;
    QString Not_permitted_to_use_ComboBox_for_saving_record;
    QString Saving_or_opening_file_from_database;
    QString Select_file_stored_in_database;
    QString Export_image_from_database;
    QString Open_image_to_save_the_database;
    QString Delete_Image;
    QString Calculated_field;
    QString Counter_field;
    QString Open_file;
    QString Save_file;
    QString Delete_file;
    QString Open_folder_with_file;
    QString Clear;
    QString Open;
    QString Component;
    QString No_data_to_add;
    QString File_not_found;
    QString Confirm;
    QString Error;
    QString Info;
    QString Yes;
    QString No;
};

// Fills every entry (except Open_report_designer, which stays empty) in English or Russian.
void FillLang(TLang &lang, bool russian);

// The Windows language identifier (LANGID) that corresponds to a POSIX locale name such as
// "uk_UA.UTF-8" or "ru_RU@euro"; 0x0409 (English, United States) for C/POSIX and unknown names.
quint16 LanguageIdFromLocaleName(const QString &localeName);

// The user's language identifier from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order
// (the first one that is set and not empty decides).
quint16 UserDefaultLanguageId();

// True for the identifiers whose users read Russian texts.
bool UseRussianTexts(quint16 languageId);

} // namespace quorix
