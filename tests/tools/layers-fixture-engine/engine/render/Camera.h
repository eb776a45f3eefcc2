/*
 * Defines an empty class and includes nothing itself.
 */
#pragma once

class Camera {};
