pragma Singleton
import QtQuick
import Brevalo

// Shows and hides a page's loader overlay. Neither raises: showing a shown loader, or hiding one that
// is hidden or absent, does nothing.
QtObject {
    function showLoader(entry: LoaderOverlay) {
        if (entry)
            entry.open()
    }

    function hideLoader(entry: LoaderOverlay) {
        if (entry)
            entry.close()
    }
}
