import QtQuick
import QtQuick.Controls.Material
import Brevalo

// Shown until the authentication state is known.
Page {
    objectName: "loadingPage"

    CircularLoadingWidget {
        anchors.centerIn: parent
        width: 48
        height: 48
    }
}
