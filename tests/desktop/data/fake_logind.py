"""A login manager on a private bus: answers CanPowerOff with the given answer (or refuses
access with "denied") and writes each PowerOff request to a file instead of powering off."""
import sys

import dbus
import dbus.exceptions
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

address, answer, record = sys.argv[1:4]
MANAGER = "org.freedesktop.login1.Manager"


class Manager(dbus.service.Object):
    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanPowerOff(self):
        if answer == "denied":
            raise dbus.exceptions.DBusException("not for you", name="org.freedesktop.DBus.Error.AccessDenied")
        return answer

    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def PowerOff(self, interactive):
        with open(record, "a") as out:
            out.write("PowerOff interactive=%s\n" % bool(interactive))


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(address)
name = dbus.service.BusName("org.freedesktop.login1", bus)
Manager(bus, "/org/freedesktop/login1")
print("ready", flush=True)
GLib.MainLoop().run()
