import QtQuick
import QtQuick.Controls.Material

// Shown until the authentication state is known.
Page {
    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
