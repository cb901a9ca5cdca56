// Keeps a subsystem library valid while its folders are still empty.
