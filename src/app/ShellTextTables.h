// The shared tables of string-table ids from which windows fill the short
// texts of their combo boxes (book types, option types, validities ...).
#pragma once

enum class ShellTextTable {
    kBookTypeNames,
    kBookTypeLetters,
    kOptionTypes,
    kOpenClose,
    kCoverUncover,
    kOrderValidity,
    kOrderTerms,
    kAccountTypes,
    kShortNumbers,
    kBookTypeShortNames,
    kBuySell,
    kQpYd,
};
