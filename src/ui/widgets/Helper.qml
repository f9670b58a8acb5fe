pragma Singleton
import QtQuick
import QtQuick.Controls

// Shows and hides a page's loader overlay. Neither raises: showing a shown loader, or hiding one that
// is hidden or absent, does nothing. The entry is any popup (a LoaderOverlay): naming that type here
// would make the singleton and the overlay depend on each other.
QtObject {
    function showLoader(entry: Popup) {
        if (entry)
            entry.open()
    }

    function hideLoader(entry: Popup) {
        if (entry)
            entry.close()
    }
}
