<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>S</name>
    <message>
        <source>Brevalo Screen Capture</source>
        <comment>app_name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Preferences</source>
        <comment>application_preferences</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen capture is being uploaded to: %1</source>
        <comment>asset_capturing_desc</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autostart</source>
        <comment>autostart</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry! Something went wrong</source>
        <comment>common_error</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application has encountered an unknown error.
Please try again later.</source>
        <comment>common_error_desc</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong. Tap to try again.</source>
        <comment>common_error_retry</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark Mode</source>
        <comment>dark_mode</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email or Username</source>
        <comment>email_or_username</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last captured: %1</source>
        <comment>last_captured</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Mode</source>
        <comment>light_mode</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out</source>
        <comment>log_out</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <comment>login</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed</source>
        <comment>login_failed_common</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logout</source>
        <comment>logout</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No items found</source>
        <comment>no_items</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list is currently empty.</source>
        <comment>no_items_desc</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a valid email or username</source>
        <comment>not_a_valid_email_username</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brevalo</source>
        <comment>brevalo</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <comment>password</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>pause</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant Access</source>
        <comment>request_access</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To use Brevalo Screen Capture, you need to grant the &apos;Screen Recording&apos; permission so that the screen contents on this device can be sent to the remote machine</source>
        <comment>request_permission_desc</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <comment>resume</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <comment>search</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Asset</source>
        <comment>select_asset</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the Panomira app to map to</source>
        <comment>select_asset_desc</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Should be more than 6 letters</source>
        <comment>should_be_more_than_6_letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>stop</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Mode</source>
        <comment>system_mode</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take Screenshot Now</source>
        <comment>take_screenshot</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Team:</source>
        <comment>team</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <comment>try_again</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload failed</source>
        <comment>upload_failed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploaded Successfully</source>
        <comment>upload_success</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading...</source>
        <comment>uploading</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <comment>version</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong email or password</source>
        <comment>wrong_email_or_password</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload resolution: %1.</source>
        <comment>asset_resolution</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Taking screen capture every %n minute(s). Upload resolution: %1.</source>
        <comment>asset_info</comment>
        <translation>
            <numerusform>Taking screen capture every minute. Upload resolution: %1.</numerusform>
            <numerusform>Taking screen capture every %n minutes. Upload resolution: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Open App</source>
        <comment>open_app</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit App</source>
        <comment>quit_app</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name@example.com</source>
        <comment>email_hint</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show password</source>
        <comment>show_password</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide password</source>
        <comment>hide_password</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This account belongs to no team. Ask your administrator to add it to one.</source>
        <comment>no_team</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <comment>menu</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry failed uploads</source>
        <comment>retry_uploads</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display mode</source>
        <comment>display_mode</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <comment>back</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait</source>
        <comment>busy</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed out</source>
        <comment>signed_out</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No asset selected</source>
        <comment>no_asset_selected</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <comment>paused</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading…</source>
        <comment>uploading_now</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No route defined for %1</source>
        <comment>no_route_defined_for</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture failed at %1</source>
        <comment>capture_failed_at</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last upload %1</source>
        <comment>last_upload</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload failed at %1</source>
        <comment>upload_failed_at</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploads are failing (since %1). The captures go on and are retried.</source>
        <comment>uploads_failing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploads work again (%1).</source>
        <comment>uploads_recovered</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen captures are failing (since %1). The program keeps trying.</source>
        <comment>captures_failing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen locked</source>
        <comment>held_locked</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display off</source>
        <comment>held_display_off</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank screen</source>
        <comment>held_blank</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen recording not allowed</source>
        <comment>held_no_permission</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: nothing on the sign yet</source>
        <comment>held_nothing_yet</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the sign keeps the capture of %2</source>
        <comment>held_sign_keeps</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload blank screens too</source>
        <comment>upload_blank_screens</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings cannot be saved (is the disk full?): they last until the program ends</source>
        <comment>settings_unsaved</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload only when the screen changes</source>
        <comment>upload_only_changed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unchanged since %1</source>
        <comment>held_unchanged</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primary display</source>
        <comment>primary_display</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 × %3)</source>
        <comment>display_entry</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <comment>display_not_connected</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop asks which display to share</source>
        <comment>display_chosen_by_desktop</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop shares a display of %1 × %2 at %3, %4</source>
        <comment>display_shared_by_desktop</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not connected: the primary display (%2) is captured</source>
        <comment>display_missing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display:</source>
        <comment>display</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Autostart could not be changed: %1</source>
        <comment>autostart_failed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not connected: nothing is captured until it is back</source>
        <comment>display_missing_held</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display not connected</source>
        <comment>held_display_missing</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <comment>theme_choice</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
