/*
 * Holds the program's fixed file and folder names as inline constexpr string_view values, so every
 * translation unit shares one definition. Each is a bare name, extension or marker with no folder
 * part. Callers join the names to a folder themselves: the data-folder code does this with the
 * write-probe name, and the crash trail does it with the debug file name.
 */
#pragma once

#include <string_view>

// Program-wide names: data folder, settings file and the files the program keeps there.
namespace kb::konst {

inline constexpr std::string_view produktname = "Kestrelbox";
inline constexpr std::string_view handbuch = "Kestrelbox_Handbuch.pdf";
inline constexpr std::string_view programmdatei = "kestrelbox";
inline constexpr std::string_view tageditordatei = "kestrelbox-tageditor";
inline constexpr std::string_view dpworkdatei = "dp_work.tmp";
inline constexpr std::string_view dpautowahllog = "dp_autowahl_log.txt";
inline constexpr std::string_view dpherkunftdatei = "dp_work_herkunft.tmp";
inline constexpr std::string_view fehlbestandext = ".Fehlbestand";
inline constexpr std::string_view bestandext = ".Bestand";
inline constexpr std::string_view bestandkennung = "#BESTAND";
inline constexpr std::string_view doppeltkennung = "#DOPPELT";
inline constexpr std::string_view fehlbestandkennung = "#FEHLBESTAND";
inline constexpr std::string_view settingsext = ".ini";
inline constexpr std::string_view settingsbackupext = ".inibackup";
inline constexpr std::string_view debugdatei = "debug.tmp";
inline constexpr std::string_view konfigsordner = "Konfigs";
inline constexpr std::string_view backupordner = "Backup";
// Created and deleted again by iswritable in each folder it tests.
inline constexpr std::string_view schreibtestdatei = "schreibtest.debug";

}  // namespace kb::konst
