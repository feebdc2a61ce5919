// What the load-ratio windows share: the database
// folder their pickers read, the ticked lists of the pickers, and how a picker opens.
#pragma once

#include "platform/qt/widget_builders.h"
#include "vehicles/load_ratio_pickers.h"

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace orvex::load_ratio_forms {

std::filesystem::path DatabaseFolder();

// A picker's list: one checkable row a entry, the first row current.
void FillChecked(QListWidget* list, const std::vector<PickerEntry>& entries);
std::vector<PickerEntry> EntriesOf(QListWidget* list);
void TickAll(QListWidget* list, bool ticked);
// The current row's text; empty when there is none.
std::string Highlighted(QListWidget* list);

// Shows a picker window that deletes itself when closed.
void ShowModeless(QWidget* w);

// The pickers' frame: a title bar with only a close button.
inline constexpr Qt::WindowFlags kToolWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace orvex::load_ratio_forms
