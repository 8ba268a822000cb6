/*
 * Runs a Qt file dialog for a request and turns the user's pick into a path and a filter number.
 * The request's filter string is cut twice, once into the names the dialog shows and once into
 * suffixes, and the two lists are matched by position, so both must keep the order of the entries.
 */
#include "platform/ui/QtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace TSLY::Platform {

QString QtFileChooser::QtFilter(const std::string& filter) {
    // Names and patterns alternate; the names already show their patterns.
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        names << parts[i];
    return names.join(";;");
}

QStringList QtFileChooser::FilterSuffixes(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList suffixes;
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        // Only the first of several patterns counts: "*.jpg;*.jpeg" gives "jpg". A pattern such as
        // "*.*" still adds an empty entry, since leaving it out would shift the later suffixes
        // against their names.
        const QString pattern = parts[i].section(';', 0, 0).trimmed();
        const bool plain =
            pattern.startsWith("*.") && !pattern.mid(2).contains('*') && !pattern.mid(2).contains('?');
        suffixes << (plain ? pattern.mid(2) : QString());
    }
    return suffixes;
}

std::optional<FileChoice> QtFileChooser::Choose(const FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QString filters = QtFilter(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters.split(";;"));
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // A bare name gets the extension of the type chosen, not always the first type's.
    const QStringList suffixes = FilterSuffixes(request.filter);
    const QStringList names = dialog.nameFilters();
    const auto followFilter = [&dialog, suffixes, names](const QString& name) {
        const qsizetype index = names.indexOf(name);
        if (index >= 0 && index < suffixes.size() && !suffixes[index].isEmpty())
            dialog.setDefaultSuffix(suffixes[index]);
    };
    // The signal reports only later choices, so the filter selected at the start is applied by
    // hand.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().first().toStdString();
    // Filters are counted from 1. A name that is not found gives -1 + 1 = 0, which is raised to 1
    // below.
    choice.filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1)
        choice.filterIndex = 1;
    return choice;
}

} // namespace TSLY::Platform
