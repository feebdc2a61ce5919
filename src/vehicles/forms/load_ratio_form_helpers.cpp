/*
 * Gives the load-ratio pickers their database folder, list handling and way of opening. The list
 * rows themselves hold the state: FillChecked turns entries into rows, TickAll changes their
 * ticks, and EntriesOf turns them back into entries in row order.
 */
#include "vehicles/forms/load_ratio_form_helpers.h"

#include "platform/paths.h"
#include "platform/qt/qt_platform.h"
#include "store/settings.h"
#include "platform/qt/window_opener.h"

#include <QLabel>
#include <QListWidget>

namespace orvex::load_ratio_forms {

std::filesystem::path DatabaseFolder() { return FolderSetting(gDefaults.DataDirectory, "DataDirectory"); }

void FillChecked(QListWidget* list, const std::vector<PickerEntry>& entries)
{
    list->clear();
    for (const PickerEntry& e : entries) {
        // Passing the list to the constructor already appends the item and gives the list
        // ownership, so no addItem follows.
        auto* item = new QListWidgetItem(ToQt(e.text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (list->count() > 0) list->setCurrentRow(0);
}

std::vector<PickerEntry> EntriesOf(QListWidget* list)
{
    std::vector<PickerEntry> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.push_back({FromQt(list->item(i)->text()), list->item(i)->checkState() == Qt::Checked});
    return entries;
}

void TickAll(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (list->count() > 0) list->setCurrentRow(0);
}

std::string Highlighted(QListWidget* list) { return list->currentItem() ? FromQt(list->currentItem()->text()) : ""; }

void ShowModeless(QWidget* w)
{
    // Closing deletes the window, so it must be created with new and not be used by the caller
    // after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    BringToFront(w);
}

} // namespace orvex::load_ratio_forms
