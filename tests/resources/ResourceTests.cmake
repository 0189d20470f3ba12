# What the resource tests compare the model's tables with: the library's DLL
# on Windows, the .res file windres made elsewhere (when windres is there).
if(WIN32)
  target_compile_definitions(test_resources PRIVATE TC_COMPOSITE_DLL="$<TARGET_FILE_NAME:simplecomposite>")
  add_dependencies(test_resources simplecomposite)
elseif(TC_COMPOSITE_RES)
  target_compile_definitions(test_resources PRIVATE TC_COMPOSITE_RES="${TC_COMPOSITE_RES}")
  add_dependencies(test_resources simplecomposite_res)
endif()

# A script the table generator cannot read stops the build with a message
# that names the script, the line and what is wrong: each case is a script
# and the message it must give (the line, if any, with its colon).
set(tc_rc_dialog_head "1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_CHILD | DS_SETFONT\nFONT 8, \"MS Sans Serif\"\nBEGIN\n")
set(tc_rc_strings "STRINGTABLE\nBEGIN\n  IDS_BLOCK \"Block\"\nEND\n")
string(ASCII 233 tc_rc_e_acute)
set(tc_rc_cases
  short_form
  "${tc_rc_strings}${tc_rc_dialog_head}  EDITTEXT IDC_COMPONENT_NAME, 1, 1, 8, 8\nEND\n"
  "9: expected CONTROL \\(with the class and whole style\\) or END in the dialog 1 at 'EDITTEXT'"
  unknown_id
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDC_NOWHERE, \"Edit\", WS_BORDER, 1, 1, 8, 8\nEND\n"
  "9: the id IDC_NOWHERE is not defined in resource.h"
  style_without_value
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDC_COMPONENT_NAME, \"Edit\", ES_LEFT, 1, 1, 8, 8\nEND\n"
  "9: the style ES_LEFT has no value in the window model"
  class_the_model_lacks
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDC_COMPONENT_NAME, \"ComboBox\", WS_BORDER, 1, 1, 8, 8\nEND\n"
  "9: the control IDC_COMPONENT_NAME of the dialog 1 has the class \"ComboBox\", which the model does not make"
  extended_style
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDC_COMPONENT_NAME, \"Edit\", WS_BORDER, 1, 1, 8, 8, 0x200\nEND\n"
  "9: expected no extended style on a control"
  not_in_style
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDOK, \"Button\", NOT WS_TABSTOP, 1, 1, 8, 8\nEND\n"
  "9: NOT is not supported in a style"
  string_table_without_end
  "STRINGTABLE\nBEGIN\n  IDS_BLOCK \"Block\"\n"
  " expected END of the STRINGTABLE at the end of the script"
  string_twice
  "STRINGTABLE\nBEGIN\n  IDS_BLOCK \"Block\"\n  60012 \"Again\"\nEND\n"
  "4: the string 60012 \\(60012\\) is there twice"
  unknown_escape
  "STRINGTABLE\nBEGIN\n  IDS_BLOCK \"Bl\\x6fck\"\nEND\n"
  "3: only the escapes"
  text_not_quoted
  "STRINGTABLE\nBEGIN\n  IDS_BLOCK Block\nEND\n"
  "3: expected a quoted text at 'Block' after \"STRINGTABLE BEGIN IDS_BLOCK\""
  not_ascii
  "STRINGTABLE\nBEGIN\n  IDS_BLOCK \"Caf${tc_rc_e_acute}\"\nEND\n"
  "3: only ASCII text is supported"
  unknown_statement
  "${tc_rc_strings}1 MENU\nBEGIN\nEND\n"
  "5: expected DIALOGEX, RT_MANIFEST, STRINGTABLE or LANGUAGE at 'MENU'"
  dialog_twice
  "${tc_rc_strings}${tc_rc_dialog_head}  CONTROL \"\", IDOK, \"Button\", BS_PUSHBUTTON, 1, 1, 8, 8\nEND\n${tc_rc_dialog_head}  CONTROL \"\", IDOK, \"Button\", BS_PUSHBUTTON, 1, 1, 8, 8\nEND\n"
  "11: the dialog 1 \\(1\\) is there twice"
  conditional_section
  "#ifdef _WIN32\n${tc_rc_strings}#endif\n"
  "1: only #include lines are supported, not '#ifdef _WIN32'"
  no_dialog
  "${tc_rc_strings}"
  " no DIALOGEX")
set(tc_rc_case_dir "${CMAKE_CURRENT_BINARY_DIR}/rc_cases")
while(tc_rc_cases)
  list(POP_FRONT tc_rc_cases name script message)
  file(WRITE "${tc_rc_case_dir}/${name}.rc" "${script}")
  add_test(NAME rc_tables_refuse_${name}
    COMMAND "${CMAKE_COMMAND}" "-DRC_FILE=${tc_rc_case_dir}/${name}.rc"
            "-DRESOURCE_H=${PROJECT_SOURCE_DIR}/resources/resource.h"
            "-DWINTYPES_H=${PROJECT_SOURCE_DIR}/host/windows/WinTypes.h"
            "-DOUTPUT=${tc_rc_case_dir}/${name}.cpp" -P "${PROJECT_SOURCE_DIR}/cmake/RcTables.cmake")
  # The message only: a run that failed for another reason does not pass.
  set_tests_properties(rc_tables_refuse_${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${name}\\.rc:${message}")
endwhile()
